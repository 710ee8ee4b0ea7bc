/*
 * Decides which command codes are formatting tags, the ones the layout handles at the end of the
 * handler chain.
 */
#include "engine/script/text_layout.h"

bool IsFormattingCode(CommandCode code) {
    switch (code) {
    case CodeOf("COLO"):
    case CodeOf("SFC"):
    case CodeOf("SBGC"):
    case CodeOf("FONT"):
    case CodeOf("WEIG"):
    case CodeOf("AA"):
    case CodeOf("S"):
    case CodeOf("I"):
    case CodeOf("U"):
    case CodeOf("/S"):
    case CodeOf("/I"):
    case CodeOf("/U"):
    case CodeOf("P"):
    case CodeOf("BR"):
    case CodeOf("HR"):
    case CodeOf("VW"):
    case CodeOf("/VW"):
    case CodeOf("SUB"):
    case CodeOf("/SUB"):
    case CodeOf("SUP"):
    case CodeOf("/SUP"):
    case CodeOf("RUBY"):
    case CodeOf("/RUB"):
    case CodeOf("MOVE"):
    case CodeOf("GAP"):
    case CodeOf("IMG"):
    case CodeOf("//"):
    // The codes "//" and "!--" also count, so a layout that answers with this function consumes
    // them too.
    case CodeOf("!--"): return true;
    default: return false;
    }
}
