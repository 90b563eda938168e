// SPDX-License-Identifier: Apache-2.0
// The message box and the input box as Qt dialogs, under the offscreen platform. The test
// answers each dialog itself: a timer waits for the modal dialog, looks at it and clicks a
// button or types an answer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "CaseNames.h"
#include "TestHost.h"
#include "console/WindowDialogs.h"
#include "runner/Session.h"
#include "state/Interpreter.h"
#include "text/CodePage.h"

namespace {

using text::operator""_cp;

// Runs `answer` on the next modal dialog as soon as it is open.
void WhenDialogOpens(const std::function<void(QWidget*)>& answer) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        answer(dialog);
    });
    timer->start();
}

// What a message box showed.
struct Shown {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    Qt::TextFormat format = Qt::AutoText;
    bool onTop = false;
};

// Shows a message box and presses `press` in it (the default button when `press` is not
// there); the button number and what was shown.
std::pair<std::optional<int>, Shown> Answer(std::string_view prompt, std::string_view title,
                                            int style, QMessageBox::StandardButton press) {
    Shown shown;
    WhenDialogOpens([&](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        if (!box) {
            dialog->close();
            return;
        }
        shown = {box->windowTitle(),
                 box->text(),
                 box->icon(),
                 box->standardButtons(),
                 box->standardButton(box->defaultButton()),
                 box->textFormat(),
                 box->windowFlags().testFlag(Qt::WindowStaysOnTopHint)};
        QAbstractButton* button = box->button(press);
        (button ? button : box->defaultButton())->click();
    });
    const auto result = console::ShowMessageBox(nullptr, prompt, title, style);
    return {result, shown};
}

struct ButtonsCase {
    int style;
    std::vector<std::pair<QMessageBox::StandardButton, int>> buttons;  // in the set's order
};

void PrintTo(const ButtonsCase& c, std::ostream* os) {
    *os << "style " << c.style;
}

class MessageBoxButtons : public testing::TestWithParam<ButtonsCase> {};

TEST_P(MessageBoxButtons, ShowTheSetAndReturnTheButtonNumber) {
    QMessageBox::StandardButtons expected;
    for (const auto& [button, code] : GetParam().buttons) expected |= button;
    for (const auto& [button, code] : GetParam().buttons) {
        const auto [result, shown] = Answer("Prompt", "Title", GetParam().style, button);
        EXPECT_EQ(shown.buttons, expected) << GetParam().style;
        EXPECT_EQ(result, code) << GetParam().style;
        EXPECT_EQ(shown.defaultButton, GetParam().buttons.front().first) << GetParam().style;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Styles, MessageBoxButtons,
    testing::Values(
        ButtonsCase{0, {{QMessageBox::Ok, 1}}},
        ButtonsCase{1, {{QMessageBox::Ok, 1}, {QMessageBox::Cancel, 2}}},
        ButtonsCase{2,
                    {{QMessageBox::Abort, 3}, {QMessageBox::Retry, 4}, {QMessageBox::Ignore, 5}}},
        ButtonsCase{3, {{QMessageBox::Yes, 6}, {QMessageBox::No, 7}, {QMessageBox::Cancel, 2}}},
        ButtonsCase{4, {{QMessageBox::Yes, 6}, {QMessageBox::No, 7}}},
        ButtonsCase{5, {{QMessageBox::Retry, 4}, {QMessageBox::Cancel, 2}}},
        ButtonsCase{6, {{QMessageBox::Ok, 1}}}),  // no such set: OK alone
    testing_support::NamedBy([](const ButtonsCase& c) {
        return "style " + std::to_string(c.style);
    }));

struct LookCase {
    int style;
    QMessageBox::Icon icon;
    QMessageBox::StandardButton defaultButton;
    bool onTop;
};

void PrintTo(const LookCase& c, std::ostream* os) {
    *os << "style " << c.style;
}

class MessageBoxLook : public testing::TestWithParam<LookCase> {};

TEST_P(MessageBoxLook, FollowsIconDefaultAndModalityCodes) {
    const auto [result, shown] = Answer("Prompt", "Title", GetParam().style, QMessageBox::NoButton);
    EXPECT_EQ(shown.icon, GetParam().icon) << GetParam().style;
    EXPECT_EQ(shown.defaultButton, GetParam().defaultButton) << GetParam().style;
    EXPECT_EQ(shown.onTop, GetParam().onTop) << GetParam().style;
}

INSTANTIATE_TEST_SUITE_P(
    Styles, MessageBoxLook,
    testing::Values(LookCase{0, QMessageBox::NoIcon, QMessageBox::Ok, false},
                    LookCase{16, QMessageBox::Critical, QMessageBox::Ok, false},
                    LookCase{32, QMessageBox::Question, QMessageBox::Ok, false},
                    LookCase{48, QMessageBox::Warning, QMessageBox::Ok, false},
                    LookCase{64, QMessageBox::Information, QMessageBox::Ok, false},
                    LookCase{36, QMessageBox::Question, QMessageBox::Yes, false},
                    LookCase{3 + 256, QMessageBox::NoIcon, QMessageBox::No, false},
                    LookCase{3 + 512, QMessageBox::NoIcon, QMessageBox::Cancel, false},
                    LookCase{2 + 512 + 48, QMessageBox::Warning, QMessageBox::Ignore, false},
                    LookCase{5 + 256, QMessageBox::NoIcon, QMessageBox::Cancel, false},
                    LookCase{4 + 768, QMessageBox::NoIcon, QMessageBox::Yes, false},  // no fourth
                    LookCase{1 + 256, QMessageBox::NoIcon, QMessageBox::Cancel, false},
                    LookCase{4096 + 64, QMessageBox::Information, QMessageBox::Ok, true}),
    testing_support::NamedBy([](const LookCase& c) { return "style " + std::to_string(c.style); }));

// Esc presses Cancel where the set has one, otherwise the button that stands for "no".
TEST(MessageBox, EscapePressesTheCancellingButton) {
    const std::vector<std::pair<int, int>> cases = {{0, 1}, {1, 2}, {2, 3}, {3, 2}, {4, 7}, {5, 2}};
    for (const auto& [style, code] : cases) {
        WhenDialogOpens([](QWidget* dialog) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(dialog, &escape);
            auto* box = qobject_cast<QMessageBox*>(dialog);
            if (box && box->isVisible()) box->defaultButton()->click();  // Esc did nothing
        });
        EXPECT_EQ(console::ShowMessageBox(nullptr, "Prompt", "", style), code) << style;
    }
}

TEST(MessageBox, ShowsTitleAndPlainText) {
    const auto [result, shown] =
        Answer("Сохранить <b>файл</b>?\r\nДа"_cp, "Редактор"_cp, 0, QMessageBox::Ok);
    (void)result;
    EXPECT_EQ(shown.title, QStringLiteral("Редактор"));
    EXPECT_EQ(shown.text, QStringLiteral("Сохранить <b>файл</b>?\nДа"));
    EXPECT_EQ(shown.format, Qt::PlainText);
    const auto [untitled, shownUntitled] = Answer("Hi", "", 0, QMessageBox::Ok);
    EXPECT_EQ(untitled, 1);
    EXPECT_EQ(shownUntitled.title, QStringLiteral("Orsel"));
}

struct InputShown {
    QString title, label, text;
};

TEST(InputBox, ReturnsTheEditedText) {
    InputShown shown;
    WhenDialogOpens([&](QWidget* dialog) {
        auto* input = qobject_cast<QInputDialog*>(dialog);
        ASSERT_TRUE(input);
        shown = {input->windowTitle(), input->labelText(), input->textValue()};
        auto* edit = input->findChild<QLineEdit*>();
        edit->end(false);
        edit->insert(QStringLiteral(" Петров"));
        input->accept();
    });
    const auto answer = console::ShowInputBox(nullptr, "Имя?"_cp, "Анкета"_cp, "Иван"_cp);
    EXPECT_EQ(shown.title, QStringLiteral("Анкета"));
    EXPECT_EQ(shown.label, QStringLiteral("Имя?"));
    EXPECT_EQ(shown.text, QStringLiteral("Иван"));
    EXPECT_EQ(answer, std::string("Иван Петров"_cp));
}

TEST(InputBox, GivesTheEmptyTextOnCancel) {
    InputShown shown;
    WhenDialogOpens([&](QWidget* dialog) {
        auto* input = qobject_cast<QInputDialog*>(dialog);
        ASSERT_TRUE(input);
        shown = {input->windowTitle(), input->labelText(), input->textValue()};
        input->reject();
    });
    EXPECT_EQ(console::ShowInputBox(nullptr, "Name?", "", "x"), std::string());
    EXPECT_EQ(shown.title, QStringLiteral("Orsel"));
}

// MSG and IN of the language, answered in the Qt dialogs.
struct QtDialogPlatform : testing_support::TestHost {
    std::optional<int> MessageBox(std::string_view prompt, std::string_view title,
                                  int style) override {
        return console::ShowMessageBox(nullptr, prompt, title, style);
    }
    std::optional<std::string> InputBox(std::string_view prompt, std::string_view title,
                                        std::string_view defaultAnswer) override {
        return console::ShowInputBox(nullptr, prompt, title, defaultAnswer);
    }
};

class Builtins : public testing::Test {
protected:
    std::string Eval(std::string_view line) {
        const std::size_t before = host.Output.size();
        runner::RunTypedLine(in, text::Utf8ToCp1251(line), {"-e", 1});
        return host.Output.size() > before ? text::Cp1251ToUtf8(host.Output.back()) : "<nothing>";
    }
    void Press(QMessageBox::StandardButton button) {
        WhenDialogOpens([button](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            if (box && box->button(button))
                box->button(button)->click();
            else
                dialog->close();
        });
    }
    void Type(const std::optional<QString>& typed) {
        WhenDialogOpens([typed](QWidget* dialog) {
            auto* input = qobject_cast<QInputDialog*>(dialog);
            if (!input) {
                dialog->close();
                return;
            }
            if (!typed) {
                input->reject();
                return;
            }
            input->setTextValue(*typed);
            input->accept();
        });
    }

    QtDialogPlatform host;
    state::Interpreter in{host, host};
};

TEST_F(Builtins, MsgPrintsTheButtonPressed) {
    Press(QMessageBox::Yes);
    EXPECT_EQ(Eval("=MSG,\"Save?\",\"Editor\",36"), "6");
    Press(QMessageBox::No);
    EXPECT_EQ(Eval("=ИНФО,\"Сохранить?\",\"Редактор\",36"), "7");
    Press(QMessageBox::Ok);
    EXPECT_EQ(Eval("=MSG,\"Hi\""), "1");
    Press(QMessageBox::Cancel);
    EXPECT_EQ(Eval("=MSG,\"Go on?\",\"\",1"), "2");
}

TEST_F(Builtins, InPrintsTheTextTyped) {
    Type(QStringLiteral("Мир"));
    EXPECT_EQ(Eval("=IN,\"Name?\""), "Мир");
    Type(std::nullopt);
    EXPECT_EQ(Eval("=IN,\"Name?\",\"Form\",\"Bob\""), "");
    Type(QStringLiteral("42"));
    Eval("a=(ВВОД,\"How many?\")+1");
    EXPECT_EQ(Eval("=a"), "43");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A runtime folder of the test's own where there is none (the build lists the tests): Qt
    // would otherwise say on standard error that it made one up.
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    }
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
