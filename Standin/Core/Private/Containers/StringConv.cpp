// The one UTF-8 <-> UTF-16 converter: FString's narrow constructors, the TCHAR_TO_UTF8 family and the
// stand-in's own plumbing all come here.

#include "Containers/UnrealString.h"

#include <string>

namespace
{
	// Picks the form by size: 7 bits fit one byte, 11 two, 16 three, the rest take four; each byte
	// after the first carries six bits. U+20AC takes three: E2 82 AC.
	void AppendUtf8CodePoint(std::string& Out, uint32 CodePoint)
	{
		if (CodePoint < 0x80)
		{
			Out.push_back((char)CodePoint);
		}
		else if (CodePoint < 0x800)
		{
			Out.push_back((char)(0xC0 | (CodePoint >> 6)));
			Out.push_back((char)(0x80 | (CodePoint & 0x3F)));
		}
		else if (CodePoint < 0x10000)
		{
			Out.push_back((char)(0xE0 | (CodePoint >> 12)));
			Out.push_back((char)(0x80 | ((CodePoint >> 6) & 0x3F)));
			Out.push_back((char)(0x80 | (CodePoint & 0x3F)));
		}
		else
		{
			Out.push_back((char)(0xF0 | (CodePoint >> 18)));
			Out.push_back((char)(0x80 | ((CodePoint >> 12) & 0x3F)));
			Out.push_back((char)(0x80 | ((CodePoint >> 6) & 0x3F)));
			Out.push_back((char)(0x80 | (CodePoint & 0x3F)));
		}
	}

	void AppendUtf16CodePoint(std::u16string& Out, uint32 CodePoint)
	{
		if (CodePoint >= 0x10000)
		{
			// A surrogate pair carries the 20 bits left after this subtraction: U+1F600 becomes
			// F600, whose upper ten bits give D83D and lower ten DE00.
			CodePoint -= 0x10000;
			Out.push_back((char16_t)(0xD800 + (CodePoint >> 10)));
			Out.push_back((char16_t)(0xDC00 + (CodePoint & 0x3FF)));
		}
		else
		{
			Out.push_back((char16_t)CodePoint);
		}
	}

	std::u16string DecodeUtf8(std::string_view Utf8)
	{
		std::u16string Out;
		// Enough for any input, since the output has at most one UTF-16 unit per byte.
		Out.reserve(Utf8.size());
		size_t Index = 0;
		while (Index < Utf8.size())
		{
			const uint8 Lead = (uint8)Utf8[Index];
			uint32 CodePoint = 0;
			int32 Extra = 0;
			if (Lead < 0x80)
			{
				CodePoint = Lead;
			}
			else if ((Lead & 0xE0) == 0xC0)
			{
				CodePoint = Lead & 0x1F;
				Extra = 1;
			}
			else if ((Lead & 0xF0) == 0xE0)
			{
				CodePoint = Lead & 0x0F;
				Extra = 2;
			}
			else if ((Lead & 0xF8) == 0xF0)
			{
				CodePoint = Lead & 0x07;
				Extra = 3;
			}
			else
			{
				// Not UTF-8: keep the byte as a Latin-1 character.
				Out.push_back((char16_t)Lead);
				++Index;
				continue;
			}
			bool bValid = true;
			for (int32 Next = 1; bValid && Next <= Extra; ++Next)
			{
				if (Index + Next >= Utf8.size() || ((uint8)Utf8[Index + Next] & 0xC0) != 0x80)
				{
					bValid = false;
				}
				else
				{
					CodePoint = (CodePoint << 6) | ((uint8)Utf8[Index + Next] & 0x3F);
				}
			}
			if (!bValid)
			{
				// Only the lead byte is given up; the scan resumes right after it, so the bytes
				// that follow are decoded on their own. C3 41 becomes U+00C3 and then A.
				Out.push_back((char16_t)Lead);
				++Index;
				continue;
			}
			AppendUtf16CodePoint(Out, CodePoint);
			Index += Extra + 1;
		}
		return Out;
	}

	std::string EncodeUtf8(const TCHAR* Str, size_t Length)
	{
		std::string Out;
		Out.reserve(Length);
		for (size_t Index = 0; Index < Length; ++Index)
		{
			uint32 CodePoint = Str[Index];
			// Joins a high surrogate with the low one after it: D83D DE00 gives 1F600. A surrogate
			// without its partner goes on alone and takes the three-byte form.
			if (CodePoint >= 0xD800 && CodePoint < 0xDC00 && Index + 1 < Length && Str[Index + 1] >= 0xDC00 && Str[Index + 1] < 0xE000)
			{
				CodePoint = 0x10000 + ((CodePoint - 0xD800) << 10) + (Str[Index + 1] - 0xDC00);
				++Index;
			}
			AppendUtf8CodePoint(Out, CodePoint);
		}
		return Out;
	}
}

namespace standin
{
	std::string to_utf8(const FString& String)
	{
		// Takes the length from the string, while the overload below stops at the first zero and
		// turns null into an empty string.
		return EncodeUtf8(*String, String.Len());
	}
	std::string to_utf8(const TCHAR* String)
	{
		return String ? EncodeUtf8(String, std::char_traits<TCHAR>::length(String)) : std::string();
	}
	FString from_utf8(std::string_view Utf8)
	{
		return FString(DecodeUtf8(Utf8));
	}
}
