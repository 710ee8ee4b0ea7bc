#include "engine/script/command_table.h"

CommandFamily FamilyOf(CommandCode code) {
    switch (code) {
    case CodeOf("="): case CodeOf("+"): case CodeOf("-"): case CodeOf("[]="): case CodeOf("=[]"):
    case CodeOf("+F"): case CodeOf("-F"): case CodeOf("ASC"): case CodeOf("SLEN"): case CodeOf("SFIN"):
    case CodeOf("SMID"): case CodeOf("SLEF"): case CodeOf("SRIG"): case CodeOf("SCAT"): case CodeOf("+S"):
    case CodeOf("SWAP"): case CodeOf("SREP"): case CodeOf("SSET"): case CodeOf("SGET"): case CodeOf("SRFI"):
    case CodeOf("RRF"): case CodeOf("CHR"): case CodeOf("SACL"):
        return CommandFamily::Variable;

    case CodeOf("P"): case CodeOf("MODE"): case CodeOf("SCEN"): case CodeOf("CMD"): case CodeOf("ACMD"):
    case CodeOf("OCMD"): case CodeOf("SCMD"): case CodeOf("EXEC"): case CodeOf("END"): case CodeOf("HALT"):
    case CodeOf("BREA"): case CodeOf("CURS"): case CodeOf("BOPT"): case CodeOf("EVAL"): case CodeOf("IB"):
    case CodeOf("LOCK"): case CodeOf("HOME"): case CodeOf("HELP"): case CodeOf("TEXT"): case CodeOf("TXT"):
    case CodeOf("STXT"): case CodeOf("WTXT"): case CodeOf("STS"): case CodeOf("STI"): case CodeOf("LOG"):
    case CodeOf("BST"): case CodeOf("PROF"): case CodeOf("SCV"): case CodeOf("WHIC"): case CodeOf("SND"):
    case CodeOf("BGM"): case CodeOf("CDDA"): case CodeOf("MXFV"): case CodeOf("VKB"): case CodeOf("VKBC"):
    case CodeOf("KBE"): case CodeOf("KBEC"): case CodeOf("CKB"): case CodeOf("UD"): case CodeOf("PATC"):
    case CodeOf("WEAT"): case CodeOf("VGET"): case CodeOf("IS3D"): case CodeOf("GETP"): case CodeOf("SETP"):
        return CommandFamily::Flow;

    case CodeOf("CAL"): case CodeOf("SD"): case CodeOf("SP"): case CodeOf("DATE"): case CodeOf("NAME"):
    case CodeOf("FNAM"): case CodeOf("LNAM"): case CodeOf("FKAN"): case CodeOf("LKAN"): case CodeOf("LGAM"):
    case CodeOf("SGAM"): case CodeOf("PSFI"): case CodeOf("SFR"):
        return CommandFamily::Story;

    case CodeOf("LBC"): case CodeOf("LBCF"): case CodeOf("*BCF"): case CodeOf("LCHR"): case CodeOf("LBG"):
    case CodeOf("LPBG"): case CodeOf("LEBG"): case CodeOf("LWP"): case CodeOf("LBS"): case CodeOf("LBSS"):
    case CodeOf("TPFR"): case CodeOf("OCHR"): case CodeOf("CTOP"): case CodeOf("CHID"): case CodeOf("CSTY"):
    case CodeOf("SSTA"): case CodeOf("SPAL"): case CodeOf("STGE"): case CodeOf("FADE"): case CodeOf("FACE"):
    case CodeOf("CPRO"): case CodeOf("SPRO"): case CodeOf("PREP"): case CodeOf("SSSP"): case CodeOf("WTEX"):
    case CodeOf("CLOU"): case CodeOf("CLOO"): case CodeOf("CWAL"): case CodeOf("CSET"): case CodeOf("AREA"):
    case CodeOf("ROOM"): case CodeOf("CARE"): case CodeOf("OARE"): case CodeOf("IMAP"): case CodeOf("GMAP"):
    case CodeOf("LAY"): case CodeOf("BLAY"): case CodeOf("TLAY"): case CodeOf("FLAY"): case CodeOf("WLAY"):
    case CodeOf("SITE"): case CodeOf("ISTE"): case CodeOf("AEVE"): case CodeOf("SEVE"):
        return CommandFamily::Picture;

    case CodeOf("OBJ"): case CodeOf("CUBE"): case CodeOf("CBB"): case CodeOf("CBOB"): case CodeOf("CHIP"):
    case CodeOf("CHS"): case CodeOf("CANI"): case CodeOf("CAF"): case CodeOf("CFAC"): case CodeOf("ISET"):
    case CodeOf("IPUT"): case CodeOf("ICM"): case CodeOf("IMM"): case CodeOf("ICHA"): case CodeOf("IBEH"):
    case CodeOf("IVEL"): case CodeOf("IHID"): case CodeOf("ITYP"): case CodeOf("ISC"): case CodeOf("ISD"):
    case CodeOf("IPAU"): case CodeOf("IAST"): case CodeOf("IDIR"): case CodeOf("IDDA"): case CodeOf("ISPE"):
    case CodeOf("IGRA"): case CodeOf("ILOO"): case CodeOf("IOBJ"): case CodeOf("ISTA"): case CodeOf("IRC"):
    case CodeOf("ISVI"): case CodeOf("ISEE"): case CodeOf("IEE"): case CodeOf("CIEE"): case CodeOf("TE"):
    case CodeOf("CTE"): case CodeOf("IA"): case CodeOf("IVI"): case CodeOf("IVIW"): case CodeOf("IWAL"):
    case CodeOf("GEO"): case CodeOf("FGMA"): case CodeOf("PICK"): case CodeOf("GCUR"): case CodeOf("VIEW"):
    case CodeOf("VROT"): case CodeOf("IGET"): case CodeOf("IFP"): case CodeOf("IGP"): case CodeOf("ISP"):
    case CodeOf("CIMG"): case CodeOf("CA"): case CodeOf("A"): case CodeOf("SCAL"): case CodeOf("CDTR"):
        return CommandFamily::World;

    default:
        return CommandFamily::None;
    }
}
