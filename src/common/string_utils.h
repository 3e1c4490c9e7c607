// The shell's common routines on short texts (CP437 bytes). Several file
// formats and comparisons rest on their exact rules: what counts as a blank,
// how text is upper-cased, how numbers are read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// Upper-casing: a-z to A-Z and the accented letters by the code page 437
// table (é 0x82 -> É 0x90, â 0x83 -> A ...). On POSIX both forms use that
// one table; the names say which comparisons use which.
void UpperCaseTable(std::string& s);
std::string UpperCaseCountry(std::string_view s);

// Trim: removes characters of code up to 32 (blanks and controls).
// The lines of `text`, each without its LF or CR LF; a line end at the very
// end gives no empty line after it. The views point into `text`.
std::vector<std::string_view> SplitLines(std::string_view text);

std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

// Only the blank (32) counts here: a trailing tab stays.
void TrimRightBlanks(std::string& s);
void RemoveBlanks(std::string& s);

std::string RemoveChar(std::string_view s, char c);
int CountChar(std::string_view s, char c);

// Display-text builders; results hold at most 255 characters. A count or
// width of 0 or less gives an empty text, one above 255 counts as 255.
std::string Replicate(std::string_view s, int n);
std::string PadRight(std::string_view s, int n);  // cut or blank-filled on the right
std::string PadLeft(std::string_view s, int n);   // first n characters, or blanks on the left

// Writes `text` into `s` from the 1-based position `p` (below 1 counts as 1),
// filling `s` with blanks up to p first. The length becomes the larger of the
// old length and p + length(text) - 1; nothing goes past position 255.
void PutAt(std::string_view text, std::string& s, int p);

// Decimal text, no leading blanks or zeros.
std::string IntToStr(int32_t n);

// Reads the first 10 characters, blanks removed: optional sign, then decimal
// digits or `$` and hexadecimal digits. Gives 0 for an empty text, anything
// else that is not a number, and a decimal value outside 32 bits; up to eight
// hexadecimal digits are a 32-bit pattern ($FFFFFFFF is -1).
int32_t StrToInt(std::string_view s);

// Message marks: each "/N" becomes CR LF and adds 1 to `count`; then each
// "/C" becomes 0x03, which centres the rest of its line in a static text.
// Prompts take the letters in any case; program output only in upper case.
enum class MarkLetters { AnyCase, UpperCaseOnly };
void ExpandMessageMarks(std::string& s, int& count, MarkLetters letters = MarkLetters::AnyCase);

int Max(int a, int b);

// The calendar's day count in the Gregorian calendar (2100 is no leap year);
// `year` is counted from 1900 (96 is 1996), 1 January 1996 is 2450097, and
// consecutive dates give consecutive numbers. A day past the end of its month
// counts on into the next (31 February is 3 March, or 2 March in a leap year).
int32_t DayNumber(int day, int month, int year);

// Rings the terminal bell (nothing happens before a console exists).
void Beep();

}  // namespace vx
