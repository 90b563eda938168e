// The message box and input box of the window. The message box follows the desktop style
// codes scripts pass to MSG: style & 7 the buttons, style & 0x70 the icon, style & 0x300 the
// default button, 4096 a box that stays on top of every window.
#include "platform/QtDialogs.h"

#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <array>
#include <vector>

#include "platform/Platform.h"
#include "text/CodePage.h"

namespace platform {
namespace {

constexpr int kSystemModal = 4096;

struct ButtonCode {
    QMessageBox::StandardButton button;
    int code;
};

constexpr std::array kButtonCodes = {
    ButtonCode{QMessageBox::Ok, kOk},         ButtonCode{QMessageBox::Cancel, kCancel},
    ButtonCode{QMessageBox::Abort, kAbort},   ButtonCode{QMessageBox::Retry, kRetry},
    ButtonCode{QMessageBox::Ignore, kIgnore}, ButtonCode{QMessageBox::Yes, kYes},
    ButtonCode{QMessageBox::No, kNo},
};

// The buttons of each button set, in the order the default-button code counts them.
std::vector<QMessageBox::StandardButton> ButtonSet(int style) {
    switch (style & 7) {
        case 1:
            return {QMessageBox::Ok, QMessageBox::Cancel};
        case 2:
            return {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore};
        case 3:
            return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
        case 4:
            return {QMessageBox::Yes, QMessageBox::No};
        case 5:
            return {QMessageBox::Retry, QMessageBox::Cancel};
        default:
            return {QMessageBox::Ok};
    }
}

QMessageBox::Icon IconOf(int style) {
    switch (style & 0x70) {
        case 0x10:
            return QMessageBox::Critical;
        case 0x20:
            return QMessageBox::Question;
        case 0x30:
            return QMessageBox::Warning;
        case 0x40:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// A text of the interpreter as Qt shows it: CR LF line breaks become plain line breaks.
QString Shown(std::string_view cp1251) {
    return QString::fromStdString(text::Cp1251ToUtf8(cp1251))
        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString ShownTitle(std::string_view title) {
    return title.empty() ? QStringLiteral("Orsel") : Shown(title);
}

}  // namespace

std::optional<int> ShowMessageBox(QWidget* parent, std::string_view prompt, std::string_view title,
                                  int style) {
    QMessageBox box(parent);
    box.setWindowTitle(ShownTitle(title));
    box.setTextFormat(Qt::PlainText);
    box.setText(Shown(prompt));
    box.setIcon(IconOf(style));
    const auto buttons = ButtonSet(style);
    std::vector<QPushButton*> added;
    for (auto button : buttons) added.push_back(box.addButton(button));
    // A default button beyond the set falls back to the first.
    const std::size_t defaultIndex = static_cast<std::size_t>((style & 0x300) >> 8);
    box.setDefaultButton(added[defaultIndex < added.size() ? defaultIndex : 0]);
    if (style & kSystemModal) box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto& entry : kButtonCodes)
        if (entry.button == clicked) return entry.code;
    return std::nullopt;
}

std::optional<std::string> ShowInputBox(QWidget* parent, std::string_view prompt,
                                        std::string_view title, std::string_view defaultAnswer) {
    QInputDialog dialog(parent);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(ShownTitle(title));
    dialog.setLabelText(Shown(prompt));
    for (auto* label : dialog.findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
    dialog.setTextValue(Shown(defaultAnswer));
    if (dialog.exec() != QDialog::Accepted) return std::string();
    return text::Utf8ToCp1251(dialog.textValue().toStdString());
}

}  // namespace platform
