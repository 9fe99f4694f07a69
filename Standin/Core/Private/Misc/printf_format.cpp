// FString::Printf's formatting: the engine's placeholders over the arguments packed by the header.

#include "Containers/UnrealString.h"
#include "Misc/AssertionMacros.h"

#include <cmath>
#include <cstdio>

namespace UE::Core::Private
{
	namespace
	{
		// Expands a printf-style format over an array of type-tagged arguments and appends the
		// result to a UTF-16 string. FormatPrintf walks the format once, rebuilding each number's
		// placeholder as a narrow directive for snprintf, while text, characters and pointers are
		// padded by AppendPadded. Arguments are consumed strictly in order, including those for
		// '*'. A placeholder that is malformed or does not suit its argument's kind ends in
		// FormatError, which does not return.
		[[noreturn]] void FormatError(const TCHAR* Format, const char* Problem)
		{
			const std::string Message = std::string("Printf format \"") + standin::to_utf8(Format) + "\": " + Problem;
			const FString WideMessage = standin::from_utf8(Message);
			::FDebug::AssertFailed("valid printf format", __FILE__, __LINE__, *WideMessage);
		}

		// Width is a minimum, counted in UTF-16 units: "abc" at width 5 gets two spaces, and
		// longer text is never cut.
		void AppendPadded(std::u16string& Out, const std::u16string& Text, int32 Width, bool bLeftJustify)
		{
			const int32 Pad = Width - (int32)Text.size();
			if (Pad > 0 && !bLeftJustify)
			{
				Out.append(Pad, u' ');
			}
			Out += Text;
			if (Pad > 0 && bLeftJustify)
			{
				Out.append(Pad, u' ');
			}
		}
	}

	void FormatPrintf(std::u16string& Out, const TCHAR* Format, const FPrintfArg* Args, int32 NumArgs)
	{
		int32 NextArg = 0;
		// Shared by values and '*', so "%*.*f" takes the width, then the precision, then the
		// number.
		auto TakeArg = [&]() -> const FPrintfArg& {
			if (NextArg >= NumArgs)
			{
				FormatError(Format, "more placeholders than arguments");
			}
			return Args[NextArg++];
		};
		auto TakeInt = [&]() -> int64 {
			const FPrintfArg& Arg = TakeArg();
			if (Arg.Kind == FPrintfArg::EKind::Signed)
			{
				return Arg.Signed;
			}
			if (Arg.Kind == FPrintfArg::EKind::Unsigned)
			{
				return (int64)Arg.Unsigned;
			}
			FormatError(Format, "'*' expects an integer argument");
		};

		for (const TCHAR* P = Format; *P; ++P)
		{
			if (*P != u'%')
			{
				Out.push_back(*P);
				continue;
			}
			++P;
			if (*P == u'%')
			{
				Out.push_back(u'%');
				continue;
			}
			std::string Directive = "%";
			bool bLeftJustify = false;
			// A leading '0' is taken as a flag here, so the width loop below starts at a nonzero
			// digit.
			while (*P == u'-' || *P == u'+' || *P == u' ' || *P == u'#' || *P == u'0')
			{
				bLeftJustify = bLeftJustify || *P == u'-';
				Directive.push_back((char)*P);
				++P;
			}
			int32 Width = 0;
			if (*P == u'*')
			{
				Width = (int32)TakeInt();
				// As in C, a negative '*' width means left-justify: -6 becomes "%-6". Both the
				// flag and the directive are updated because text and numbers are padded by
				// different code.
				if (Width < 0)
				{
					bLeftJustify = true;
					Directive.push_back('-');
					Width = -Width;
				}
				Directive += std::to_string(Width);
				++P;
			}
			else
			{
				while (*P >= u'0' && *P <= u'9')
				{
					Width = Width * 10 + (*P - u'0');
					Directive.push_back((char)*P);
					++P;
				}
			}
			// -1 stands for no precision given, which differs from "%.f", where a bare dot means
			// 0.
			int32 Precision = -1;
			if (*P == u'.')
			{
				++P;
				Precision = 0;
				if (*P == u'*')
				{
					Precision = (int32)TakeInt();
					++P;
				}
				else
				{
					while (*P >= u'0' && *P <= u'9')
					{
						Precision = Precision * 10 + (*P - u'0');
						++P;
					}
				}
				Directive += "." + std::to_string(Precision < 0 ? 0 : Precision);
			}
			bool bNarrowString = false;
			// Length modifiers are dropped because the argument carries its own kind and the
			// integer cases add "ll" themselves. Just 'h' is remembered, for "%hs".
			while (*P == u'l' || *P == u'h' || *P == u'z' || *P == u'j' || *P == u't' || *P == u'L' || *P == u'q')
			{
				bNarrowString = bNarrowString || *P == u'h';
				++P;
			}
			if (*P == u'I' && P[1] == u'6' && P[2] == u'4')
			{
				P += 3;
			}
			const TCHAR Conversion = *P;
			// Stop on the terminator, or the loop's increment would step past the end of the
			// format.
			if (Conversion == 0)
			{
				FormatError(Format, "incomplete placeholder at the end");
			}
			// Large enough for the biggest double under a plain "%f": 309 digits, a point, six
			// decimals and a sign.
			char Buffer[512];
			switch (Conversion)
			{
			case u'd':
			case u'i':
			{
				const FPrintfArg& Arg = TakeArg();
				if (Arg.Kind != FPrintfArg::EKind::Signed && Arg.Kind != FPrintfArg::EKind::Unsigned)
				{
					FormatError(Format, "%d expects an integer argument");
				}
				const long long Value = Arg.Kind == FPrintfArg::EKind::Signed ? Arg.Signed : (long long)Arg.Unsigned;
				std::snprintf(Buffer, sizeof(Buffer), (Directive + "lld").c_str(), Value);
				Out += standin::from_utf8(Buffer).GetStdString();
				break;
			}
			case u'u':
			case u'x':
			case u'X':
			case u'o':
			{
				const FPrintfArg& Arg = TakeArg();
				if (Arg.Kind != FPrintfArg::EKind::Signed && Arg.Kind != FPrintfArg::EKind::Unsigned)
				{
					FormatError(Format, "%u/%x expects an integer argument");
				}
				// Negative values within int32 range are narrowed first, so -1 under %x prints
				// ffffffff. A value below that range, such as -4294967296, keeps all 64 bits and
				// prints ffffffff00000000.
				unsigned long long Value = Arg.Kind == FPrintfArg::EKind::Unsigned ? Arg.Unsigned : (unsigned long long)Arg.Signed;
				if (Arg.Kind == FPrintfArg::EKind::Signed && Arg.Signed < 0 && Arg.Signed >= INT32_MIN)
				{
					// Matches what a 32-bit int passed through varargs would print.
					Value = (uint32)(int32)Arg.Signed;
				}
				std::snprintf(Buffer, sizeof(Buffer), (Directive + "ll" + (char)Conversion).c_str(), Value);
				Out += standin::from_utf8(Buffer).GetStdString();
				break;
			}
			case u'c':
			{
				const FPrintfArg& Arg = TakeArg();
				if (Arg.Kind != FPrintfArg::EKind::Signed && Arg.Kind != FPrintfArg::EKind::Unsigned)
				{
					FormatError(Format, "%c expects a character argument");
				}
				// The value is narrowed to one UTF-16 unit and appended directly, without passing
				// through the narrow buffer.
				const TCHAR Char = (TCHAR)(Arg.Kind == FPrintfArg::EKind::Signed ? (uint64)Arg.Signed : Arg.Unsigned);
				AppendPadded(Out, std::u16string(1, Char), Width, bLeftJustify);
				break;
			}
			case u'f':
			case u'F':
			case u'e':
			case u'E':
			case u'g':
			case u'G':
			case u'a':
			case u'A':
			{
				const FPrintfArg& Arg = TakeArg();
				double Value = 0.0;
				// Integers are not converted: passing one to %f is a format error.
				if (Arg.Kind == FPrintfArg::EKind::Double)
				{
					Value = Arg.Double;
				}
				else
				{
					FormatError(Format, "%f expects a floating-point argument");
				}
				std::snprintf(Buffer, sizeof(Buffer), (Directive + (char)Conversion).c_str(), Value);
				Out += standin::from_utf8(Buffer).GetStdString();
				break;
			}
			case u's':
			case u'S':
			{
				const FPrintfArg& Arg = TakeArg();
				std::u16string Text;
				// TCHAR text is refused under "%hs", while narrow text is accepted with or without
				// the 'h' and decoded as UTF-8. A null pointer of either string kind, or an
				// untyped null, prints "(null)".
				if (Arg.Kind == FPrintfArg::EKind::TCharString && !bNarrowString)
				{
					Text = Arg.Pointer ? static_cast<const TCHAR*>(Arg.Pointer) : u"(null)";
				}
				else if (Arg.Kind == FPrintfArg::EKind::AnsiString)
				{
					Text = Arg.Pointer ? standin::from_utf8(static_cast<const char*>(Arg.Pointer)).GetStdString() : u"(null)";
				}
				else if (Arg.Kind == FPrintfArg::EKind::Pointer && Arg.Pointer == nullptr)
				{
					Text = u"(null)";
				}
				else
				{
					FormatError(Format, "%s expects a const TCHAR* argument (pass *String)");
				}
				// Precision limits the text before padding, so "%5.3s" with "abcdef" gives two
				// spaces and "abc".
				if (Precision >= 0 && (int32)Text.size() > Precision)
				{
					Text.resize(Precision);
				}
				AppendPadded(Out, Text, Width, bLeftJustify);
				break;
			}
			case u'p':
			{
				const FPrintfArg& Arg = TakeArg();
				std::snprintf(Buffer, sizeof(Buffer), "%p", Arg.Pointer);
				// The directive's flags and precision are not used for pointers; just width and
				// justification apply.
				AppendPadded(Out, standin::from_utf8(Buffer).GetStdString(), Width, bLeftJustify);
				break;
			}
			default:
				FormatError(Format, "unsupported placeholder");
			}
		}
	}
}
