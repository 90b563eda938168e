// SPDX-License-Identifier: Apache-2.0
// A Qt window that records the keys it receives, for the keystroke tests on Wayland and
// XWayland (the platform plugin decides which: QT_QPA_PLATFORM=wayland or xcb).
//
//   orsel-qt-key-recorder TITLE
//
// Writes "ready PID" once the window is shown, "# focus in" and "# focus out" as it gains and
// loses the keyboard, and one line per key press (modifier keys themselves left out): the
// combination in X key names, a tab and the text typed: "shift+A\tA", "ctrl+c\t", "Return\t".
// Lines go to standard output, each flushed at once.
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

class Recorder : public QWidget {
public:
    explicit Recorder(const QString& title) {
        setWindowTitle(title);
        resize(320, 200);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const xkb_keysym_t keysym = event->nativeVirtualKey();
        if (keysym == 0 || IsModifier(keysym)) return;
        std::string combo;
        if (event->modifiers() & Qt::ControlModifier) combo += "ctrl+";
        if (event->modifiers() & Qt::AltModifier) combo += "alt+";
        if (event->modifiers() & Qt::ShiftModifier) combo += "shift+";
        char name[64];
        combo += xkb_keysym_get_name(keysym, name, sizeof name) > 0 ? name : "?";
        std::string text = event->text().toStdString();
        // Control characters (Ctrl+C, Enter, Tab) are not text.
        if (!text.empty() && static_cast<unsigned char>(text[0]) < 0x20) text.clear();
        if (text == "\x7f") text.clear();
        std::printf("%s\t%s\n", combo.c_str(), text.c_str());
        std::fflush(stdout);
    }
    void focusInEvent(QFocusEvent*) override { Say("# focus in"); }
    void focusOutEvent(QFocusEvent*) override { Say("# focus out"); }
    void showEvent(QShowEvent*) override {
        QTimer::singleShot(0, this, [] {
            std::printf("ready %d\n", static_cast<int>(getpid()));
            std::fflush(stdout);
        });
    }

private:
    static bool IsModifier(xkb_keysym_t keysym) {
        return (keysym >= XKB_KEY_Shift_L && keysym <= XKB_KEY_Hyper_R) ||
               keysym == XKB_KEY_ISO_Level3_Shift || keysym == XKB_KEY_ISO_Next_Group ||
               keysym == XKB_KEY_Mode_switch;
    }
    static void Say(const char* line) {
        std::printf("%s\n", line);
        std::fflush(stdout);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s TITLE\n", argv[0]);
        return 2;
    }
    Recorder window(QString::fromUtf8(argv[1]));
    window.show();
    return app.exec();
}
