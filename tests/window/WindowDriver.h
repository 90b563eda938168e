// SPDX-License-Identifier: Apache-2.0
// Drives the window as a user would: finds Form1's controls by their names, types into Inter,
// clicks, and reads what the window shows.
#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "console/OutputView.h"
#include "console/WindowSession.h"

namespace window_testing {

class WindowDriver {
public:
    console::WindowSession session;

    console::MainWindow& Form() { return session.Window(); }

    template <class T>
    T* Control(const char* name) {
        T* control = Form().findChild<T*>(QString::fromLatin1(name));
        if (!control) qFatal("no control %s", name);
        return control;
    }
    QLineEdit* Inter() { return Control<QLineEdit>("Inter"); }
    console::OutputView* Exits() { return Control<console::OutputView>("Exits"); }
    QListWidget* List(const char* name) { return Control<QListWidget>(name); }
    QPushButton* Button(const char* name) { return Control<QPushButton>(name); }
    QCheckBox* Check1() { return Control<QCheckBox>("Check1"); }

    // Types text key by key, as a keyboard would (QTest's own typing knows Latin-1 only).
    void Keys(const QString& text) {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(Inter(), &press);
            QApplication::sendEvent(Inter(), &release);
        }
    }
    // Types a line over whatever the box holds and presses Enter.
    void Type(const QString& line) {
        Inter()->selectAll();
        if (line.isEmpty()) QTest::keyClick(Inter(), Qt::Key_Delete);
        Keys(line);
        QTest::keyClick(Inter(), Qt::Key_Return);
    }
    void Click(const char* button) { QTest::mouseClick(Button(button), Qt::LeftButton); }
    // A click on the box of the check box.
    void ClickCheck1() {
        QTest::mouseClick(Check1(), Qt::LeftButton, {}, QPoint(6, Check1()->height() / 2));
    }

    // What the language printed and the window's notices, without the echoed typed lines,
    // the checker's warnings and the line that counts dropped lines.
    QStringList Output() {
        QStringList out;
        for (const qsizetype i : OutputRows()) out.append(Exits()->Line(i));
        return out;
    }
    // The kind of the line Output() gives at `index`.
    console::OutputView::Kind OutputKind(qsizetype index) {
        return Exits()->LineKind(OutputRows().at(index));
    }
    // Every line the output box shows.
    QStringList Shown() { return Exits()->Lines(); }
    // The lines of one kind.
    QStringList ShownOfKind(console::OutputView::Kind kind) {
        QStringList out;
        for (qsizetype i = 0; i < Exits()->LineCount(); ++i)
            if (Exits()->LineKind(i) == kind) out.append(Exits()->Line(i));
        return out;
    }
    QList<qsizetype> OutputRows() {
        using Kind = console::OutputView::Kind;
        QList<qsizetype> rows;
        for (qsizetype i = 0; i < Exits()->LineCount(); ++i) {
            const Kind kind = Exits()->LineKind(i);
            if (kind != Kind::Input && kind != Kind::Warning && kind != Kind::Dropped)
                rows.append(i);
        }
        return rows;
    }
    static QStringList Items(const QListWidget* list) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i) items.append(list->item(i)->text());
        return items;
    }
};

// The window's own text in the locale's language (the tests run under English and Russian).
inline QString Localized(const char* english, const char* russian) {
    return QString::fromUtf8(QLocale::system().language() == QLocale::Russian ? russian : english);
}

// The window's settings and history in folders of the test's own, never the user's.
inline void UsePrivateFolders(const QString& folder) {
    qputenv("XDG_CONFIG_HOME", (folder + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_STATE_HOME", (folder + QStringLiteral("/state")).toUtf8());
}

// Writes a script file in UTF-8.
inline void WriteScript(const QString& path, const QString& content) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write script");
    file.write(content.toUtf8());
}

}  // namespace window_testing
