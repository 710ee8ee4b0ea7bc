#pragma once
// A program run on a pseudo-terminal, as a person at a terminal runs it: its standard
// input, output and error are the terminal, lines are typed into it, and what it prints
// is waited for with a deadline. The program is killed if it still runs at the end.

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

class TerminalSession {
public:
    // Starts argv[0] (looked up on PATH); Started() tells whether that worked.
    explicit TerminalSession(const std::vector<std::string>& argv);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    bool Started() const { return pid_ > 0; }
    // Reads until text appears after the point the last wait stopped at; false when the
    // deadline passes or the output ends first.
    bool WaitFor(std::string_view text, int timeoutMs = 30000);
    // Types a line and Enter.
    void Type(std::string_view line);
    // Reads to the end of the output and waits for the exit: the exit code, or -1 when the
    // deadline passes first.
    int WaitForExit(int timeoutMs = 30000);
    // Everything printed so far, with the terminal's "\r\n" line ends and the typed echo.
    const std::string& Output() const { return output_; }

private:
    // Reads what is there within the time left; false at the end of output or the deadline.
    bool ReadSome(int timeoutMs);

    int master_ = -1;
    pid_t pid_ = -1;
    std::string output_;
    size_t seen_ = 0;
};
