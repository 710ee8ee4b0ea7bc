/*
 * Splits an input into labelled scripts in the archive: the text before the first 0x01 becomes
 * "main", and each later piece names its own label.
 */
#include "fuzz/fuzz_script.h"

void AddScriptLabels(std::string_view input, ArchiveFile& scripts) {
    size_t start = input.find('\x01');
    scripts.WriteString("main", input.substr(0, start));
    while (start != std::string_view::npos) {
        const size_t next = input.find('\x01', start + 1);
        const std::string_view piece =
            input.substr(start + 1, next == std::string_view::npos ? next : next - start - 1);
        const size_t lineEnd = piece.find('\n');
        // A piece with no line feed writes no label.
        if (lineEnd != std::string_view::npos) scripts.WriteString(piece.substr(0, lineEnd), piece.substr(lineEnd + 1));
        start = next;
    }
}
