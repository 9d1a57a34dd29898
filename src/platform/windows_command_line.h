#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quaystone {

// The Windows rules for command lines, as the Microsoft C run-time splits
// them into argv (the rules that CommandLineToArgvW follows since 2008). Pure
// functions, so that the same rules hold on every host.

// Splits a command line into the program name and its arguments.
// The first token follows the program-name rule: double quotes only switch
// quoting on and off, backslashes are ordinary characters, and the token ends
// at the first blank or tab outside quotes. Every further argument follows the
// argument rules: 2n backslashes before a double quote give n backslashes and
// the quote switches quoting; 2n+1 backslashes before it give n backslashes and
// a literal quote; inside quotes, "" gives a literal quote; backslashes that
// do not stand before a quote are literal; blanks and tabs outside quotes
// separate arguments.
std::vector<std::string> SplitWindowsCommandLine(std::string_view command_line);

// The argument written so that SplitWindowsCommandLine gives it back as one
// argument: unchanged when it is not empty and holds no blank, tab, newline,
// vertical tab or double quote; otherwise in double quotes, with the
// backslashes before a quote or before the closing quote doubled and every
// quote escaped.
std::string QuoteWindowsArgument(std::string_view argument);

// The value always in double quotes, by the same rules, for writing after a
// switch (-U"C:\Lib\\"): a folder that ends in a backslash gives the
// backslash doubled, so the closing quote still closes.
std::string QuoteWindowsValue(std::string_view value);

// The program name written for the first token: in double quotes when it holds
// a blank or a tab. A program name cannot hold a double quote on Windows.
std::string QuoteWindowsProgramName(std::string_view program);

}  // namespace quaystone
