/*
 * Supplies failure messages: the base class has none, and an unsupported operation reads its text
 * from the string table.
 */
#include "platform/framework/exceptions.h"

#include "platform/framework/framework_strings.h"
#include "platform/win/resources.h"

bool CException::GetErrorMessage(std::string&) const { return false; }

bool CNotSupportedException::GetErrorMessage(std::string& message) const
{
    message = LoadResourceString(AFX_IDS_UNSUPPORTED_OPERATION);
    return !message.empty();
}
