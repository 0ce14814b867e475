#include "platform/xkb/compose_sequence.h"

#include <cstdlib>
#include <utility>

namespace {

// The keys that can begin a sequence before the table is there to say so.
bool BeginsSequence(xkb_keysym_t keysym)
{
    return keysym == XKB_KEY_Multi_key || (keysym >= XKB_KEY_dead_grave && keysym <= XKB_KEY_dead_longsolidusoverlay);
}

} // namespace

std::string ComposeLocaleFromEnvironment()
{
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (const char* value = std::getenv(name); value && *value)
            return value;
    return "C";
}

ComposeSequence::ComposeSequence(std::string locale) : m_locale(std::move(locale)) {}

bool ComposeSequence::LoadTable()
{
    // A locale without a table does not get looked up again at every key.
    if (m_loadFailed)
        return false;
    // The context only reads the compose table, which needs no layouts.
    m_context.reset(xkb_context_new(XKB_CONTEXT_NO_DEFAULT_INCLUDES));
    if (m_context)
        m_table.reset(xkb_compose_table_new_from_locale(m_context.get(), m_locale.c_str(), XKB_COMPOSE_COMPILE_NO_FLAGS));
    if (m_table)
        m_state.reset(xkb_compose_state_new(m_table.get(), XKB_COMPOSE_STATE_NO_FLAGS));
    m_loadFailed = !m_state;
    return !m_loadFailed;
}

ComposeSequence::Step ComposeSequence::Feed(xkb_keysym_t keysym)
{
    if (!m_state && (!BeginsSequence(keysym) || !LoadTable()))
        return {};
    // Modifier keys pressed in the middle of a sequence leave it as it was.
    if (xkb_compose_state_feed(m_state.get(), keysym) == XKB_COMPOSE_FEED_IGNORED)
        return {};
    switch (xkb_compose_state_get_status(m_state.get())) {
    case XKB_COMPOSE_NOTHING: return {};
    case XKB_COMPOSE_COMPOSING: return {Step::Kind::Swallowed, {}};
    case XKB_COMPOSE_CANCELLED:
        // The key that matched no sequence is swallowed with it, as X11
        // clients do.
        xkb_compose_state_reset(m_state.get());
        return {Step::Kind::Swallowed, {}};
    case XKB_COMPOSE_COMPOSED: {
        std::string text(static_cast<std::size_t>(xkb_compose_state_get_utf8(m_state.get(), nullptr, 0)), '\0');
        xkb_compose_state_get_utf8(m_state.get(), text.data(), text.size() + 1);
        xkb_compose_state_reset(m_state.get());
        return {Step::Kind::Composed, std::move(text)};
    }
    }
    return {};
}

void ComposeSequence::Cancel()
{
    if (m_state)
        xkb_compose_state_reset(m_state.get());
}
