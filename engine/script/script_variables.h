#pragma once
// The text window's variable interface. The plain form stores text; the script engine
// replaces it with typed variables, and every caller goes through these operations.

#include <cstdint>
#include <string>
#include <string_view>

class ScriptVariables {
public:
    virtual ~ScriptVariables() = default;
    // False (out unchanged) when the variable does not exist.
    virtual bool GetInt(std::string_view name, int32_t& out) = 0;
    virtual bool GetStr(std::string_view name, std::string& out) = 0;
    virtual bool SetInt(std::string_view name, int32_t value) = 0;
    virtual bool SetStr(std::string_view name, std::string_view text) = 0;
};
