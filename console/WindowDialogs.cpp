// SPDX-License-Identifier: Apache-2.0
// The message box and input box of the window. The message box follows the desktop style
// codes scripts pass to MSG: style & 7 the buttons, style & 0x70 the icon, style & 0x300 the
// default button, 4096 a box that stays on top of every window.
#include "console/WindowDialogs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <array>
#include <vector>

#include "console/QtText.h"
#include "state/FrontEnd.h"
#include "text/CodePage.h"

namespace console {
namespace {

constexpr int kSystemModal = 4096;

// The Qt button of each button number, indexed by the number.
constexpr std::array<QMessageBox::StandardButton, 8> kQtButtons = {
    QMessageBox::NoButton, QMessageBox::Ok,     QMessageBox::Cancel, QMessageBox::Abort,
    QMessageBox::Retry,    QMessageBox::Ignore, QMessageBox::Yes,    QMessageBox::No,
};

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
    return FromCp1251(cp1251).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString ShownTitle(std::string_view title) {
    return title.empty() ? QStringLiteral("Orsel") : Shown(title);
}

// A box with a short prompt is narrow, too narrow for the window manager to show its title in
// the frame. A spacer keeps room for the title (window managers draw it in a bold face) and for
// the frame's own buttons beside it.
void KeepRoomForTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    QFont bold = QApplication::font("QMdiSubWindowTitleBar");
    bold.setBold(true);
    constexpr int kFrameButtons = 120;  // close, maximise, minimise and the window menu
    const int width = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + kFrameButtons;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

std::optional<int> ShowMessageBox(QWidget* parent, std::string_view prompt, std::string_view title,
                                  int style) {
    QMessageBox box(parent);
    box.setWindowTitle(ShownTitle(title));
    box.setTextFormat(Qt::PlainText);
    box.setText(Shown(prompt));
    box.setIcon(IconOf(style));
    const auto buttons = state::ButtonSet(style);
    std::vector<QPushButton*> added;
    for (auto button : buttons) added.push_back(box.addButton(kQtButtons[button]));
    // A default button beyond the set falls back to the first.
    const std::size_t defaultIndex = static_cast<std::size_t>((style & 0x300) >> 8);
    box.setDefaultButton(added[defaultIndex < added.size() ? defaultIndex : 0]);
    if (style & kSystemModal) box.setWindowFlag(Qt::WindowStaysOnTopHint);
    KeepRoomForTitle(box);
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (auto button : buttons)
        if (kQtButtons[button] == clicked) return button;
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
    return ToCp1251(dialog.textValue());
}

}  // namespace console
