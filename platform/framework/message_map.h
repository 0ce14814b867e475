/*
 * Defines the table format that CWnd searches and the macros that write it. DECLARE_MESSAGE_MAP
 * goes into the class, and the BEGIN and END pair in a source file defines the two functions it
 * declares, with the entries between them. OnWndMsg matches plain messages by number alone, while
 * OnCmdMsg matches commands by code and identifier. Both follow the base links until an entry fits
 * or the chain ends.
 */
#pragma once

// Event tables: each window class maps a message, a notification code and a
// control or command identifier to a member handler. A table names the table
// of its base class, which is searched next.
//
//     BEGIN_MESSAGE_MAP(CMyDlg, CDialog)
//         ON_WM_PAINT()
//         ON_BN_CLICKED(IDC_GO, &CMyDlg::OnGo)
//     END_MESSAGE_MAP()
//
// Each entry holds a small function that calls the member with the
// message's parameters unpacked, so a table is constant data.

#include "platform/win/messages.h"
#include "platform/win/win_types.h"

class CWnd;

// One row of a table. For a plain message the code and identifiers are 0 and are not compared.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;   // notification code for WM_COMMAND, else 0
    UINT nID;     // control or command identifier, first of the range
    UINT nLastID; // last of the range
    // Takes the object as CWnd so that entries of different classes share one type. Lambdas
    // without captures convert to this pointer.
    LRESULT (*pfn)(CWnd* target, WPARAM wParam, LPARAM lParam);
};

// Links one class's rows to those of its base. The base is held as a function and not as a table
// address, so the link needs no table to have been set up earlier.
struct AFX_MSGMAP {
    // Null ends the chain, as in CWnd's own table.
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries; // ends with an entry whose pfn is null
};

// Leaves the class in its protected section, so public members declared after it need their own
// access label.
#define DECLARE_MESSAGE_MAP()                                                                                      \
protected:                                                                                                         \
    static const AFX_MSGMAP* GetThisMessageMap();                                                                  \
    const AFX_MSGMAP* GetMessageMap() const override;

// Opens a function body and an array that only END_MESSAGE_MAP closes. ThisClass is what AFX_THIS
// casts to; a table without entries does not use it, hence the attribute.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                                     \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }                             \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                                                \
    {                                                                                                              \
        using ThisClass [[maybe_unused]] = theClass;                                                               \
        using TheBaseClass = baseClass;                                                                            \
        static const AFX_MSGMAP_ENTRY entries[] = {

// Adds the null row that stops the search, then closes the array and the function. The link names
// the base's static function because the virtual GetMessageMap would answer with the most derived
// table again, and the search would never end.
#define END_MESSAGE_MAP()                                                                                          \
    {0, 0, 0, 0, nullptr}                                                                                          \
    }                                                                                                              \
    ;                                                                                                              \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, entries};                              \
    return &messageMap;                                                                                            \
    }

// The cast is unchecked. It holds because a table is reached through GetMessageMap of an object of
// that class or of one derived from it.
#define AFX_THIS(w) static_cast<ThisClass*>(w)

// Builds a row for a single identifier by using it as both ends of the range: 1001 gives nID 1001
// and nLastID 1001. The member must be callable without arguments. The trailing comma belongs to
// the macro, so rows are written without separators.
#define ON_COMMAND_CODE(code, id, memberFxn)                                                                       \
    {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id),                            \
     [](CWnd* w, WPARAM, LPARAM) -> LRESULT {                                                                      \
         (AFX_THIS(w)->*(memberFxn))();                                                                            \
         return 0;                                                                                                 \
     }},

// Menu commands carry code 0. The macros below differ only in the notification code they pass.
#define ON_COMMAND(id, memberFxn) ON_COMMAND_CODE(0, id, memberFxn)
#define ON_BN_CLICKED(id, memberFxn) ON_COMMAND_CODE(BN_CLICKED, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_COMMAND_CODE(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_COMMAND_CODE(CBN_SELCHANGE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_COMMAND_CODE(EN_SETFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_COMMAND_CODE(EN_CHANGE, id, memberFxn)

// The handler's name is fixed and looked up in ThisClass at compile time. A class without its own
// OnPaint therefore gets the one inherited from its base, which in CWnd calls Default().
#define ON_WM_PAINT()                                                                                              \
    {WM_PAINT, 0, 0, 0, [](CWnd* w, WPARAM, LPARAM) -> LRESULT {                                                   \
         AFX_THIS(w)->OnPaint();                                                                                   \
         return 0;                                                                                                 \
     }},

#define ON_WM_DESTROY()                                                                                            \
    {WM_DESTROY, 0, 0, 0, [](CWnd* w, WPARAM, LPARAM) -> LRESULT {                                                 \
         AFX_THIS(w)->OnDestroy();                                                                                 \
         return 0;                                                                                                 \
     }},

// The timer's identifier travels in wParam, so one handler can serve several timers.
#define ON_WM_TIMER()                                                                                              \
    {WM_TIMER, 0, 0, 0, [](CWnd* w, WPARAM wParam, LPARAM) -> LRESULT {                                            \
         AFX_THIS(w)->OnTimer(static_cast<UINT_PTR>(wParam));                                                      \
         return 0;                                                                                                 \
     }},

// The handler gets the command and lParam, and has to call Default() for commands it leaves to the
// system.
#define ON_WM_SYSCOMMAND()                                                                                         \
    {WM_SYSCOMMAND, 0, 0, 0, [](CWnd* w, WPARAM wParam, LPARAM lParam) -> LRESULT {                                \
         AFX_THIS(w)->OnSysCommand(static_cast<UINT>(wParam), lParam);                                             \
         return 0;                                                                                                 \
     }},

// Unlike the other message rows, this one passes the handler's value on, since the icon handle is
// the answer to the message.
#define ON_WM_QUERYDRAGICON()                                                                                      \
    {WM_QUERYDRAGICON, 0, 0, 0, [](CWnd* w, WPARAM, LPARAM) -> LRESULT {                                           \
         return reinterpret_cast<LRESULT>(AFX_THIS(w)->OnQueryDragIcon());                                         \
     }},
