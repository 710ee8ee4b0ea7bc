#pragma once
// The script commands of the map's state, a command family of their own so that the game
// and kovtool run the same ones: the events (AEVE, SEVENT), the message lists (SPRO), the
// player's site (SITE) and the map characters (CHID, CSET, CWAL, CSTY, CLOO, CTOP). Every
// one of them consumes its tag.

#include "engine/script/command_family.h"
#include "engine/script/script_variables.h"
#include "engine/script/tag_arguments.h"
#include "game/map/state/map_characters.h"
#include "game/saves/saved_game_record.h"

class MapStateCommands final : public CommandFamily {
public:
    MapStateCommands(ScriptVariables& variables, SavedGameRecord& record, MapCharacters& characters)
        : variables_(variables), record_(record), characters_(characters) {}

    std::span<const CommandCode> Codes() const override;
    CommandResult Run(GameCommand& command) override;

private:
    // AEVE: the event's entry, and its info text as the variable "INFO." + id.
    void DefineEvent(ArgumentCursor& args);
    // SEVENT: removes (0), completes (2) or activates the event.
    void ChangeEventState(ArgumentCursor& args);
    // SPRO: a message number added to or removed from the list of a letter A..E.
    void ChangeMessageList(ArgumentCursor& args);
    // SITE: the site 1..18 the player is at.
    void SetSite(ArgumentCursor& args);
    void HideCharacters(ArgumentCursor& args);     // CHID
    void PlaceCharacter(ArgumentCursor& args);     // CSET
    void WalkCharacter(ArgumentCursor& args);      // CWAL
    void SetCharacterPlan(ArgumentCursor& args);   // CSTY
    void FaceCharacters(ArgumentCursor& args);     // CLOO
    void AddCharacterTopic(ArgumentCursor& args);  // CTOP

    ScriptVariables& variables_;
    SavedGameRecord& record_;
    MapCharacters& characters_;
};
