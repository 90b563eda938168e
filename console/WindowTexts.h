// SPDX-License-Identifier: Apache-2.0
// The window's own texts (its title while it runs or waits, the input box's placeholder, the
// tooltips, its notices) in English and Russian. The captions of the controls are the
// language's own and stay as they are in every locale.
#pragma once

#include <QLocale>
#include <QString>

namespace console {

enum class WindowText {
    Running,
    RunningHint,
    ReadyHint,
    Finished,
    FinishedHint,
    Replaying,
    ReplayingHint,
    AwaitingLabel,      // %1: the label
    AwaitingLabelHint,  // %1: the label
    Skipping,
    SkippingHint,
    BackToTyping,
    DroppedLines,  // %1: how many
    TypedLine,     // %1: its number
    Warning,       // %1: where, %2: the checker's message
    ValueLength,   // %1: the variable, %2: how many characters its value has
    DoneTip,
    ClearOutputTip,
    RefreshTip,
    ClearVariablesTip,
    FileTip,
    SortTip,
};

class WindowTexts {
public:
    // Russian when the locale's language is Russian, English otherwise.
    explicit WindowTexts(const QLocale& locale);

    QString operator()(WindowText which) const;
    bool Russian() const { return russian_; }
    // A count as the language writes it: 900,001 or 900 001.
    QString Count(qint64 n) const;

private:
    bool russian_;
};

}  // namespace console
