// SPDX-License-Identifier: Apache-2.0
// The window under a comma-decimal locale (run with LC_ALL=ru_RU.UTF-8): the application sets
// the process locale from the environment, and numbers must be read and written as everywhere
// else.
#include <QTemporaryDir>
#include <QTest>
#include <clocale>
#include <cstring>

#include "WindowDriver.h"

class LocaleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void numbers_data();
    void numbers();

private:
    QTemporaryDir dir_;
};

void LocaleTest::initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
    window_testing::UsePrivateFolders(dir_.path());
    if (std::strcmp(std::localeconv()->decimal_point, ",") != 0)
        QSKIP(
            "the process locale has no decimal comma: run under LC_ALL=ru_RU.UTF-8 (generated "
            "by scripts/setup.sh)");
}

void LocaleTest::numbers_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("printed");
    QTest::newRow("condition") << "=SWITCH,0.5:\"a\",ELSE:\"b\""
                               << "a";
    QTest::newRow("character code") << "=CHR,\" 66.0 \""
                                    << "B";
    QTest::newRow("D exponent") << "=CHR,\"6.5D1\""
                                << "A";
    QTest::newRow("beyond the range") << "=ABS,\"1.5E400\""
                                      << "1.79769313486232E+308";
    QTest::newRow("below the range") << "=ABS,\"1E-400\""
                                     << "0";
    QTest::newRow("sum") << "=2.5+0.25"
                         << "2.75";
    QTest::newRow("float") << "=@\"1.5\"*2"
                           << "3.0";
    QTest::newRow("square root") << "=SQR,2.25"
                                 << "1.5";
    QTest::newRow("round") << "=ROUND,3.14159,0.01"
                           << "3.14";
}

void LocaleTest::numbers() {
    QFETCH(QString, line);
    QFETCH(QString, printed);
    window_testing::WindowDriver w;
    w.Form().ShowCentered();
    QVERIFY(QTest::qWaitForWindowExposed(&w.Form()));
    w.Type(line);
    QCOMPARE(w.Output(), QStringList{printed});
}

QTEST_MAIN(LocaleTest)
#include "locale_test.moc"
