// SPDX-License-Identifier: Apache-2.0
#include "builtins/core/Arguments.h"

#include <memory>
#include <utility>

#include "builtins/core/ArgumentForm.h"
#include "text/DataText.h"
#include "text/Literals.h"
#include "text/Primitives.h"
#include "values/Expression.h"
#include "values/Numbers.h"
#include "values/Types.h"

namespace builtins {
namespace {

using state::ArgumentForm;

// A kept list holds the arguments of the cursor positions met, up to this many.
constexpr std::size_t kMostKept = 16;

unsigned char ProtectionKey(Protection protection) {
    return static_cast<unsigned char>(1 | (protection.colons ? 2 : 0) |
                                      (protection.dollars ? 4 : 0));
}

void Protect(std::string& s, Protection protection) {
    // Most statements hold no quote character, which both protections begin with.
    if (s.find('\'') != std::string::npos) {
        text::ReplaceAllInPlace(s, "','", "'|'");
        if (protection.colons) text::ReplaceAllInPlace(s, "':'", "';'");
    }
    text::ReplaceAllInPlace(s, ",,", ", ,");
    if (protection.dollars) text::ReplaceAllInPlace(s, "$", "\r\n");
}

// The kept argument cut from the cursor, cut and classified now when it was not met before;
// the cursor moves on as the cut moves it. Null when the list is full.
state::BuiltinArgument* KeptArgument(Call& call) {
    state::BuiltinArguments& kept = *call.Kept;
    auto& list = kept.List;
    const int start = call.in.ScanPos;
    state::BuiltinArgument* found = nullptr;
    if (call.NextKept < list.size() && list[call.NextKept]->Start == start) {
        found = list[call.NextKept++].get();
    } else {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i]->Start == start) {
                found = list[i].get();
                call.NextKept = i + 1;
                break;
            }
        }
    }
    if (!found) {
        if (list.size() >= kMostKept) return nullptr;
        state::BuiltinArgument& added =
            *list.emplace_back(std::make_unique<state::BuiltinArgument>());
        added.Start = start;
        int cursor = start;
        added.Raw = text::ScanToken(kept.Text, cursor, ",", ",", cursor);
        added.End = cursor;
        added.Form = ClassifyArgument(added.Raw, added.Plain, added.Data);
        if (added.Form == ArgumentForm::Number) added.Number = values::TextToNumber(added.Plain);
        call.NextKept = list.size();
        found = &added;
    }
    call.in.ScanPos = found->End;
    return found;
}

// Copies every text read in place, before an evaluation that could change what they view.
void KeepViews(Call& call) {
    for (std::size_t k = 0; k < call.ViewCount; ++k) {
        if (call.Views[k].data() == call.Owned[k].data()) continue;
        call.Owned[k].assign(call.Views[k]);
        call.Views[k] = call.Owned[k];
    }
    if (call.LastDataInPlace) {
        call.LastDataValue.assign(call.LastDataView);
        call.LastDataInPlace = false;
    }
}

// One argument read: its value, where it stands and whether ResultText holds it already.
struct ArgumentRead {
    std::string_view value;
    const state::VarRow* row = nullptr;      // value is this row's text
    state::BuiltinArgument* kept = nullptr;  // the kept argument it was read by
    bool inResult = false;                   // value is ResultText (an evaluation)
    bool hasNumber = false;                  // value is known to read as number
    double number = 0;
};

// The row of a plain name, by the kept argument's row while the table is the same.
int RowOfName(Call& call, state::BuiltinArgument* kept, std::string_view name) {
    const state::VarTable& table = call.in.VarTable;
    if (kept && kept->Row != 0 && kept->Generation == table.Generation()) return kept->Row;
    const int row = table.Find(name);
    if (kept && row != 0) {
        kept->Row = row;
        kept->Generation = table.Generation();
        kept->Checked = false;  // learnt of another row
    }
    return row;
}

// Reads the next argument: plain names, literals and blanks by what they are, everything else
// by the evaluator (into ResultText). The marks are set as Evaluate sets them; an error result
// ends the built-in with the error in ResultText.
ArgumentRead ReadArgument(Call& call, std::string& storage) {
    state::Interpreter& in = call.in;
    ArgumentRead read;
    read.kept = call.Kept ? KeptArgument(call) : nullptr;
    std::string raw, plain;
    bool literalData = false;
    ArgumentForm form;
    if (read.kept) {
        form = read.kept->Form;
        literalData = read.kept->Data;
    } else {
        raw = text::ScanToken(ArgumentsText(call), in.ScanPos, ",", ",", in.ScanPos);
        form = ClassifyArgument(raw, plain, literalData);
    }
    const std::string& plainText = read.kept ? read.kept->Plain : plain;
    bool data = false;
    switch (form) {
        case ArgumentForm::Blank:
            read.value = "0";
            break;
        case ArgumentForm::Number:
        case ArgumentForm::Text:
            if (read.kept) {
                read.value = plainText;
                read.hasNumber = form == ArgumentForm::Number;
                read.number = read.kept->Number;
            } else {
                storage = std::move(plain);
                read.value = storage;
            }
            data = literalData;
            break;
        case ArgumentForm::Name: {
            const int row = RowOfName(call, read.kept, plainText);
            if (row != 0) {
                const state::VarRow& cells = std::as_const(in.VarTable).Row(row);
                if (values::IsStringType(cells.Type) && (!cells.Value.empty() || cells.Data)) {
                    read.value = cells.Value;
                    read.row = &cells;
                    data = cells.Data;
                    break;
                }
                if (values::IsIntegerType(cells.Type) && values::IsCanonicalInteger(cells.Value)) {
                    read.value = cells.Value;
                    // The number kept beside the text (while the caches are on).
                    read.hasNumber =
                        in.Config.Caches && cells.Number.Recall(cells.Value, read.number);
                    break;
                }
            }
            // A new name, or a value the evaluator shapes: read by it. Neither changes a text.
            values::EvalExpression(in, read.kept ? std::string_view(read.kept->Raw) : raw);
            read.value = in.ResultText;
            read.inResult = true;
            data = in.ResultData;
            break;
        }
        case ArgumentForm::Expression:
            // It may assign: what was read in place is copied first.
            if (call.ViewCount != 0 || call.LastDataInPlace) KeepViews(call);
            if (read.kept)
                values::EvalExpression(in, read.kept->Plain, read.kept->Scan);
            else
                values::EvalExpression(in, raw);
            read.value = in.ResultText;
            read.inResult = true;
            data = in.ResultData;
            break;
    }
    call.ArgumentData = data;
    if (text::IsErrorResult(read.value)) {
        if (!read.inResult) {
            in.ResultText.assign(read.value);
            in.ResultData = data;
        }
        throw Failure{};
    }
    if (data) {
        call.AnyData = true;
        // A view lasts as long as the call where it is of a variable or of the kept list.
        if (read.row || (read.kept && !read.inResult)) {
            call.LastDataView = read.value;
            call.LastDataInPlace = true;
        } else {
            call.LastDataValue.assign(read.value);
            call.LastDataInPlace = false;
        }
    }
    return read;
}

// Leaves a value read in ResultText as an evaluation leaves it.
void PutInResult(Call& call, const ArgumentRead& read) {
    if (read.inResult) return;
    call.in.ResultText.assign(read.value);
    call.in.ResultData = call.ArgumentData;
}

// The next argument's number, its value left in ResultText.
double NumberOfArgument(Call& call) {
    std::string storage;
    const ArgumentRead read = ReadArgument(call, storage);
    PutInResult(call, read);
    return read.hasNumber ? read.number : values::TextToNumber(call.in.ResultText);
}

// Whether the text of a variable read in place holds a protected comma, which TextArgument
// turns back into a comma: learnt once for each version of the row while the caches are on.
bool HoldsProtectedComma(Call& call, const ArgumentRead& read) {
    state::BuiltinArgument* kept = read.kept;
    if (kept && kept->Checked && kept->CheckedVersion == read.row->Version &&
        kept->Generation == call.in.VarTable.Generation())
        return false;
    if (read.value.find("'|'") != std::string_view::npos) return true;
    if (kept) {
        kept->Checked = true;
        kept->CheckedVersion = read.row->Version;
    }
    return false;
}

}  // namespace

void PrepareArguments(Call& call, Protection protection) {
    call.in.ScanPos = 1;
    if (call.Kept) {
        state::BuiltinArguments& kept = *call.Kept;
        const unsigned char key = ProtectionKey(protection);
        if (!kept.Ready || kept.Protection != key) {
            kept.List.clear();
            kept.Text = call.S;
            Protect(kept.Text, protection);
            kept.Protection = key;
            kept.Ready = true;
        }
        call.NextKept = 0;
        return;
    }
    Protect(call.S, protection);
}

std::string_view ArgumentsText(const Call& call) {
    return call.Kept ? std::string_view(call.Kept->Text) : std::string_view(call.S);
}

std::string NextArgument(Call& call) {
    if (call.Kept)
        if (const state::BuiltinArgument* kept = KeptArgument(call)) return kept->Raw;
    return text::ScanToken(ArgumentsText(call), call.in.ScanPos, ",", ",", call.in.ScanPos);
}

std::string Evaluate(Call& call, std::string_view raw) {
    if ((call.ViewCount != 0 || call.LastDataInPlace) && !IsPureArgument(raw)) KeepViews(call);
    std::string value = values::EvalExpression(call.in, raw);
    call.ArgumentData = call.in.ResultData;
    if (text::IsErrorResult(value)) throw Failure{};
    if (call.ArgumentData) {
        call.AnyData = true;
        call.LastDataValue = value;
        call.LastDataInPlace = false;
    }
    return value;
}

std::string RestoreCommas(std::string_view text) {
    return text::ReplaceAll(text, "'|'", ",");
}

std::string TextArgument(Call& call) {
    std::string storage;
    PutInResult(call, ReadArgument(call, storage));
    std::string value(call.in.ResultText);
    // RestoreCommas, without a second copy. Not in data, whose commas are its own and whose
    // protected forms may meet a "|" (text::RestoreData turns its forms back in order).
    if (!call.ArgumentData) text::ReplaceAllInPlace(value, "'|'", ",");
    return value;
}

const std::string_view& InPlaceTextArgument(Call& call) {
    const std::size_t k = call.ViewCount;
    std::string_view& view = call.Views.at(k);
    std::string& owned = call.Owned[k];
    const ArgumentRead read = ReadArgument(call, owned);
    call.ViewCount = k + 1;
    if (call.ArgumentData) {
        view = read.value;
        if (read.inResult) view = owned = call.in.ResultText;
        return view;
    }
    // Literals hold no quote, so no protected comma; a number neither.
    const bool restores = read.inResult || (read.row && HoldsProtectedComma(call, read));
    if (!restores) {
        view = read.value;
        return view;
    }
    if (read.inResult)
        owned = call.in.ResultText;
    else
        owned.assign(read.value);
    text::ReplaceAllInPlace(owned, "'|'", ",");
    view = owned;
    return view;
}

std::int32_t NumberArgument(Call& call) {
    const auto n = values::RoundToInt32(NumberOfArgument(call));
    if (!n) throw Failure{};
    return *n;
}

std::int16_t Number16Argument(Call& call) {
    const auto n = values::RoundToInt16(NumberOfArgument(call));
    if (!n) throw Failure{};
    return *n;
}

std::string OutgoingArgument(Call& call) {
    std::string value = TextArgument(call);
    return call.ArgumentData ? text::RestoreData(value) : value;
}

std::string PlainArgument(Call& call) {
    const std::string value = TextArgument(call);
    return call.ArgumentData ? text::RestoreData(value) : text::RestoreLiterals(value);
}

void SetDataResult(Call& call, std::string_view text) {
    const std::string data = text::ProtectData(text);
    if (data.size() + 2 > state::kTextLimit) throw Failure{};
    std::string& result = call.in.ResultText;  // quoted, in the result's own storage
    result.clear();
    result.reserve(data.size() + 2);
    result += '"';
    result += data;
    result += '"';
    call.Data = true;
}

std::string Quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    out += text;
    out += '"';
    return out;
}

}  // namespace builtins
