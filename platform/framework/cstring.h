#pragma once

#include "platform/win/resources.h"
#include "platform/win/win_types.h"

#include <string>
#include <string_view>

// A text of single-byte characters that can be loaded from the string table.
class CString {
public:
    CString() = default;
    CString(std::string_view text) : m_text(text) {}
    CString(const char* text) : m_text(text ? text : "") {}

    // Replaces the text by string resource `id`; false (and empty) if missing.
    BOOL LoadString(UINT id)
    {
        m_text = LoadResourceString(id);
        return m_text.empty() ? FALSE : TRUE;
    }

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    const char* c_str() const { return m_text.c_str(); }
    const std::string& str() const { return m_text; }
    operator std::string_view() const { return m_text; }
    friend bool operator==(const CString&, const CString&) = default;

private:
    std::string m_text;
};
