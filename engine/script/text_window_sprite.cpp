/*
 * Adds text variables, script labels and the core tags to the text window. Variables are entries
 * of variableStore_, read and written through GetStr and SetStr, which first take their byte count
 * from the current step's work, so work over the limit fails like a missing variable. Integers are
 * stored as their FormatInt text and read back with WrappingAtoi. HandleTag tries the core tags
 * first and passes the rest to the layout. Labels are entries of scriptArchive_, and JumpToLabel
 * replaces the pending script with a label's text and remembers its name.
 */
#include "engine/script/text_window_sprite.h"

#include "engine/script/script_numbers.h"
#include "engine/script/script_value.h"
#include "engine/script/tag_arguments.h"
#include "platform/crt_numbers.h"
#include "platform/crt_rand.h"
#include "platform/wrapping_arithmetic.h"

TextWindowSprite::TextWindowSprite(TextLayout& layout) : TextWindow(layout) {
    variableStore_.SetDataLimit(kVariableStoreLimit);
}

bool TextWindowSprite::GetInt(std::string_view name, int32_t& out) {
    std::string text;
    if (!GetStr(name, text)) return false;
    out = WrappingAtoi(text);
    return true;
}

bool TextWindowSprite::GetStr(std::string_view name, std::string& out) {
    // A missing entry takes 0 bytes, so Take succeeds and ReadString decides the result.
    return Work().Take(StoredVariableBytes(variableStore_, name)) && variableStore_.ReadString(name, out);
}

bool TextWindowSprite::SetInt(std::string_view name, int32_t value) { return SetStr(name, FormatInt(value)); }

bool TextWindowSprite::SetStr(std::string_view name, std::string_view text) {
    // The text's length is taken from the work even if the write then fails.
    return Work().Take(text.size()) && variableStore_.WriteString(name, text);
}

void TextWindowSprite::PlaySoundEffect(GrowBuffer&) {}

void TextWindowSprite::Lock(int32_t frames) {
    // With the credit at zero, Run's loop ends after this step, and the next run starts one step
    // below zero.
    SetStepCredit(0.0);
    textLock_ = frames;
}

void TextWindowSprite::OnLabelJump(std::string_view, bool) {}

bool TextWindowSprite::JumpToLabel(std::string_view label, PendingScript& text) {
    GrowBuffer* data = nullptr;
    const bool found = scriptArchive_.GetEntryData(label, &data);
    OnLabelJump(label, found);
    if (!found) return false;
    // A label's whole text counts as the step's work.
    Work().Charge(data->View().size());
    // Here text is the pending script, so the jump replaces what follows the tag; text collected
    // before the tag is still put back in front.
    text.Assign(data->View());
    currentLabel_.assign(label);
    return true;
}

bool TextWindowSprite::HandleTag(TagCall& call) {
    if (HandleCoreTag(call)) return true;
    return TextWindow::HandleTag(call);
}

// True when the code is a core tag (all of them consume their tag).
bool TextWindowSprite::HandleCoreTag(TagCall& call) {
    const std::string_view args = call.arguments;
    size_t pos = 0;
    std::string a;
    std::string b;
    switch (call.code) {
    case CodeOf("SF"):
        NextToken(args, pos, a);
        NextToken(args, pos, b);
        // A missing value token stores empty text.
        SetStr(a, b);
        return true;
    case CodeOf("DF"):
        // DF with no word clears every variable.
        if (ReadWord(args, pos, a)) variableStore_.RemoveEntry(a);
        else variableStore_.ClearAll();
        return true;
    case CodeOf("J"):
        ReadWord(args, pos, a);
        JumpToLabel(a, call.text);
        return true;
    case CodeOf("JF"):
        NextToken(args, pos, a);
        GetStr(a, b);
        JumpToLabel(b, call.text);
        return true;
    case CodeOf("IF"): {
        std::string value, labelTrue, labelFalse;
        NextToken(args, pos, a);
        NextToken(args, pos, value);
        NextToken(args, pos, labelTrue);
        NextToken(args, pos, labelFalse);
        GetStr(a, b);
        // The values are compared as text, so "5" and "05" differ.
        JumpToLabel(b == value ? labelTrue : labelFalse, call.text);
        return true;
    }
    case CodeOf("PF"):
        NextToken(args, pos, a);
        // The variable's text goes back into the pending script with the collected text, so any
        // tags in it are read as script.
        if (GetStr(a, b)) call.before += b;
        return true;
    case CodeOf("RF"): {
        int32_t n = 0;
        NextToken(args, pos, a);
        if (NextToken(args, pos, b)) ReadIntValue(b, n);
        // For example, <RF x 6> stores CrtRandBelow(6) in x.
        SetInt(a, CrtRandBelow(n));
        return true;
    }
    case CodeOf("SE"): {
        ReadWord(args, pos, a);
        GrowBuffer wave;
        if (wave.LoadResourceBytes(a)) PlaySoundEffect(wave);
        return true;
    }
    case CodeOf("INCF"):
    case CodeOf("DECF"): {
        int32_t v = 0;
        ReadWord(args, pos, a);
        GetInt(a, v);
        // The step wraps, so INT32_MAX + 1 gives INT32_MIN; a missing variable starts at 0, so
        // INCF makes it 1.
        SetInt(a, WrappingAdd(v, call.code == CodeOf("INCF") ? 1 : -1));
        return true;
    }
    case CodeOf("LS"):
    case CodeOf("AS"): {
        ReadWord(args, pos, a);
        // Read aside and taken only whole: a file that cannot be read leaves the labels.
        ArchiveFile loaded;
        if (loaded.Load(a) != ArchiveOk) return true;
        // LS replaces all labels, while AS merges the loaded ones into those already present.
        if (call.code == CodeOf("LS")) scriptArchive_.ClearAll();
        scriptArchive_.MergeEntries(loaded);
        return true;
    }
    case CodeOf("SS"):
        ReadWord(args, pos, a);
        // The result of the save is ignored; the tag is consumed either way.
        scriptArchive_.Save(a);
        return true;
    case CodeOf("LOCK"): {
        int32_t n = 0;
        // LOCK without a number locks for 0 frames but still zeroes the credit.
        if (NextToken(args, pos, a)) ReadIntValue(a, n);
        Lock(n);
        return true;
    }
    // Unknown codes return false, so HandleTag passes them on to the layout.
    default: return false;
    }
}
