#pragma once

// String resources that the framework itself asks the program's string table
// for.
inline constexpr unsigned AFX_IDS_APP_TITLE = 57344;
inline constexpr unsigned AFX_IDS_UNSUPPORTED_OPERATION = 61473;
inline constexpr unsigned AFX_IDP_INTERNAL_ERROR = 61704;
