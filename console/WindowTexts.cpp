// SPDX-License-Identifier: Apache-2.0
#include "console/WindowTexts.h"

#include <array>

namespace console {
namespace {

struct Row {
    WindowText which;
    const char* english;
    const char* russian;
};

constexpr const char* kEscEn = " Esc returns to typing.";
constexpr const char* kEscRu = " Esc — вернуться к вводу.";

// clang-format off
constexpr std::array kRows = {
    Row{WindowText::Running, "running", "выполняется"},
    Row{WindowText::RunningHint, "Running: Esc stops the script",
        "Выполняется: Esc останавливает сценарий"},
    Row{WindowText::ReadyHint, "Ready: a typed line runs at once",
        "Готово: введённая строка выполняется сразу"},
    Row{WindowText::Finished, "script finished", "сценарий завершён"},
    Row{WindowText::FinishedHint,
        "Script finished: typed lines are kept, not run, until the next script.",
        "Сценарий завершён: введённые строки сохраняются, но не выполняются до следующего "
        "сценария."},
    Row{WindowText::Replaying, "replay pending", "ожидается повтор"},
    Row{WindowText::ReplayingHint,
        "Replay pending: each typed line runs the next stored line of the program instead.",
        "Ожидается повтор: каждая введённая строка выполняет вместо себя следующую сохранённую "
        "строку программы."},
    Row{WindowText::AwaitingLabel, "waiting for #%1", "ожидание метки #%1"},
    Row{WindowText::AwaitingLabelHint,
        "A jump waits for the label #%1: typed lines are kept, not run, until it.",
        "Переход ждёт метку #%1: введённые строки сохраняются, но не выполняются до неё."},
    Row{WindowText::Skipping, "in a skipped block", "в пропускаемом блоке"},
    Row{WindowText::SkippingHint,
        "In a block that skips its statements (a false IF or an ended loop): typed lines are "
        "kept until its \".\".",
        "В блоке, который пропускает операторы (ложное IF или законченный цикл): введённые "
        "строки сохраняются до его «.»."},
    Row{WindowText::BackToTyping, "Back to typing: typed lines run at once",
        "Возврат к вводу: введённые строки выполняются сразу"},
    Row{WindowText::DroppedLines, "… %1 earlier lines not kept",
        "… не сохранено более ранних строк: %1"},
    Row{WindowText::TypedLine, "typed line %1", "введённая строка %1"},
    Row{WindowText::Warning, "%1: warning: %2", "%1: предупреждение: %2"},
    Row{WindowText::ValueLength, "%1: a value of %2 characters, shown in part",
        "%1: значение длиной %2 символов, показано частично"},
    Row{WindowText::DoneTip, "Run the line (Enter)", "Выполнить строку (Enter)"},
    Row{WindowText::ClearOutputTip, "Clear the output", "Очистить вывод"},
    Row{WindowText::RefreshTip, "Refresh the variable lists", "Обновить списки переменных"},
    Row{WindowText::ClearVariablesTip, "Clear the variables", "Очистить переменные"},
    Row{WindowText::FileTip, "Run a script file", "Выполнить файл сценария"},
    Row{WindowText::SortTip, "Show the variables in alphabetical order",
        "Показывать переменные по алфавиту"},
};
// clang-format on

// The hints of the states that keep typed lines from running end by saying how to leave them.
bool EndsWithEsc(WindowText which) {
    return which == WindowText::FinishedHint || which == WindowText::ReplayingHint ||
           which == WindowText::AwaitingLabelHint || which == WindowText::SkippingHint;
}

}  // namespace

WindowTexts::WindowTexts(const QLocale& locale) : russian_(locale.language() == QLocale::Russian) {}

QString WindowTexts::operator()(WindowText which) const {
    for (const Row& row : kRows) {
        if (row.which != which) continue;
        QString text = QString::fromUtf8(russian_ ? row.russian : row.english);
        if (EndsWithEsc(which)) text += QString::fromUtf8(russian_ ? kEscRu : kEscEn);
        return text;
    }
    return {};
}

QString WindowTexts::Count(qint64 n) const {
    return QLocale(russian_ ? QLocale::Russian : QLocale::English).toString(n);
}

}  // namespace console
