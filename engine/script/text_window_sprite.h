#pragma once
// The text window with the archives and script state of the core tags: the main archive,
// the script archive (one entry per label), the variable store, the text lock counter and
// the current label. Its variables are plain text; the script engine makes them typed.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/script/script_variables.h"
#include "engine/script/text_window.h"
#include "media/archive/archive_file.h"

class TextWindowSprite : public TextWindow, public ScriptVariables {
public:
    // The variables hold at most this many bytes: a script that would fill the memory gets
    // failed writes instead (an error of the evaluation that tried).
    static constexpr int64_t kVariableStoreLimit = int64_t{64} << 20;

    explicit TextWindowSprite(TextLayout& layout);

    bool GetInt(std::string_view name, int32_t& out) override;
    bool GetStr(std::string_view name, std::string& out) override;
    bool SetInt(std::string_view name, int32_t value) override;
    bool SetStr(std::string_view name, std::string_view text) override;

    // The core tags, then the formatting tags.
    bool HandleTag(TagCall& call) override;

    // Makes the label's text the pending script; false (nothing changed) when it is missing.
    bool JumpToLabel(std::string_view label, PendingScript& text);

    ArchiveFile& MainArchive() { return mainArchive_; }
    ArchiveFile& ScriptArchive() { return scriptArchive_; }
    ArchiveFile& VariableStore() { return variableStore_; }
    int32_t TextLock() const { return textLock_; }
    void SetTextLock(int32_t frames) { textLock_ = frames; }
    const std::string& CurrentLabel() const { return currentLabel_; }
    // LOCK: the owner stops running the script for that many frames.
    void Lock(int32_t frames);

protected:
    // A sound effect's WAV bytes, read by the SE tag: the engine's sound-effect bank plays
    // them; a text window without one stays silent.
    virtual void PlaySoundEffect(GrowBuffer& wave);
    // Told of every jump tried, and whether its label was found; nothing happens here.
    virtual void OnLabelJump(std::string_view label, bool found);

private:
    bool HandleCoreTag(TagCall& call);

    ArchiveFile mainArchive_;
    ArchiveFile scriptArchive_;
    ArchiveFile variableStore_;
    int32_t textLock_ = 0;
    std::string currentLabel_;
};
