#include "setup/answers.h"

#include <charconv>

#include "platform/text_coding.h"

std::optional<ChoiceAnswer> ParseChoiceAnswer(std::string_view answer, const std::vector<std::string>& choices) {
    const bool isNumber =
        !answer.empty() && answer.size() <= 9 && answer.find_first_not_of("0123456789") == std::string_view::npos;
    if (isNumber) {
        int number = 0;
        std::from_chars(answer.data(), answer.data() + answer.size(), number);
        const bool listed = number >= 1 && number <= static_cast<int>(choices.size());
        return ChoiceAnswer{ChoiceAnswer::kRun, listed ? number - 1 : -1};
    }
    std::string text;
    if (Utf8ToCp932(answer, text)) {
        for (size_t i = 0; i < choices.size(); ++i) {
            if (choices[i] == text) return ChoiceAnswer{ChoiceAnswer::kRun, static_cast<int>(i)};
        }
    }
    if (answer == "ok") return ChoiceAnswer{ChoiceAnswer::kRun, -1};
    if (answer == "cancel") return ChoiceAnswer{ChoiceAnswer::kCancel, -1};
    if (answer == "about") return ChoiceAnswer{ChoiceAnswer::kAbout, -1};
    return std::nullopt;
}

std::optional<OverwriteAnswer> ParseOverwriteAnswer(std::string_view answer) {
    if (answer == "ok") return OverwriteAnswer::kOk;
    if (answer == "skip") return OverwriteAnswer::kSkip;
    if (answer == "cancel") return OverwriteAnswer::kCancel;
    return std::nullopt;
}

std::string DisplayText(std::string_view cp932) {
    std::string text = Cp932ToUtf8Lossy(cp932);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i] == '\r' ? '\n' : text[i];
    }
    return out;
}

bool ReadAnswerLine(FILE* in, std::string& line) {
    line.clear();
    if (in == nullptr) return false;
    int c = 0;
    bool any = false;
    while ((c = std::fgetc(in)) != EOF) {
        any = true;
        if (c == '\n') break;
        line += static_cast<char>(c);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}
