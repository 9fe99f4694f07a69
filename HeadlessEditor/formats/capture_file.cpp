/*
 * Turns a capture into bytes and back, in memory and on disk. Writing goes through WriteCapture,
 * which builds the whole image that WriteCaptureFile then stores. Reading goes the other way:
 * ReadCaptureFile bounds the size, loads everything and hands it to ReadCapture, which lets
 * ReadRecords check and decode record by record. Failures return false with a text in OutProblem,
 * to which the file-level functions add the path.
 */
#include "formats/capture_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace HeadlessEditor
{
	namespace
	{
		constexpr uint8_t Signature[8] = {0x89, 'K', 'V', 'C', 0x0D, 0x0A, 0x1A, 0x0A};
		constexpr uint16_t Version = 1;
		constexpr uint16_t HeaderSize = 16;
		constexpr std::size_t RecordHeaderSize = 16;

		// Appends the low Bytes bytes of Value, lowest first, and drops anything above them: 65507
		// (0xFFE3) in 2 bytes becomes E3 FF.
		void PutLittle(std::vector<uint8_t>& Out, uint64_t Value, int Bytes)
		{
			for (int Index = 0; Index < Bytes; ++Index)
			{
				Out.push_back(uint8_t(Value >> (8 * Index)));
			}
		}

		// Starts at the last byte so that it is shifted up the farthest: E3 FF gives 0xFF, then
		// 0xFFE3. It checks no bounds, so callers first make sure that Count bytes are there.
		uint64_t GetLittle(const uint8_t* Bytes, int Count)
		{
			uint64_t Value = 0;
			for (int Index = Count - 1; Index >= 0; --Index)
			{
				Value = (Value << 8) | Bytes[Index];
			}
			return Value;
		}
	}

	std::vector<std::pair<uint32_t, uint16_t>> FCapture::Senders() const
	{
		std::vector<std::pair<uint32_t, uint16_t>> Found;
		for (const FCapturedDatagram& Datagram : Datagrams)
		{
			const std::pair<uint32_t, uint16_t> Sender(Datagram.SenderIp, Datagram.SenderPort);
			// A sender is address and port together, so one address sending from two ports counts
			// twice. The linear search keeps the order of first appearance, which sorting would
			// lose.
			if (std::find(Found.begin(), Found.end(), Sender) == Found.end())
			{
				Found.push_back(Sender);
			}
		}
		return Found;
	}

	std::vector<uint8_t> WriteCapture(const FCapture& Capture)
	{
		std::vector<uint8_t> Out(Signature, Signature + sizeof(Signature));
		PutLittle(Out, Version, 2);
		PutLittle(Out, HeaderSize, 2);
		PutLittle(Out, Capture.Port, 2);
		// Fills the header up to HeaderSize; the reader skips these two bytes unchecked.
		PutLittle(Out, 0, 2);
		for (const FCapturedDatagram& Datagram : Capture.Datagrams)
		{
			PutLittle(Out, Datagram.ArrivalMicroseconds, 8);
			// The address goes highest byte first, unlike the numbers around it: 0x7F000001 is
			// written as 7F 00 00 01.
			Out.push_back(uint8_t(Datagram.SenderIp >> 24));
			Out.push_back(uint8_t(Datagram.SenderIp >> 16));
			Out.push_back(uint8_t(Datagram.SenderIp >> 8));
			Out.push_back(uint8_t(Datagram.SenderIp));
			PutLittle(Out, Datagram.SenderPort, 2);
			PutLittle(Out, Datagram.Bytes.size(), 2);
			Out.insert(Out.end(), Datagram.Bytes.begin(), Datagram.Bytes.end());
		}
		return Out;
	}

	namespace
	{
		bool ReadRecords(const std::vector<uint8_t>& Bytes, FCapture& OutCapture, std::string& OutProblem);
	}

	bool ReadCapture(const std::vector<uint8_t>& Bytes, FCapture& OutCapture, std::string& OutProblem)
	{
		// Nothing of a broken capture is kept.
		if (!ReadRecords(Bytes, OutCapture, OutProblem))
		{
			OutCapture = FCapture();
			return false;
		}
		return true;
	}

	namespace
	{
		bool ReadRecords(const std::vector<uint8_t>& Bytes, FCapture& OutCapture, std::string& OutProblem)
		{
			// Datagrams left from an earlier use would otherwise stay in the list and shift the
			// numbers in the messages below.
			OutCapture = FCapture();
			// The size is tested first because memcmp and the header reads at fixed offsets need
			// those 16 bytes.
			if (Bytes.size() < HeaderSize || std::memcmp(Bytes.data(), Signature, sizeof(Signature)) != 0)
			{
				OutProblem = "not a stream capture (it does not begin with the capture signature)";
				return false;
			}
			const uint16_t FileVersion = uint16_t(GetLittle(&Bytes[8], 2));
			const uint16_t FileHeaderSize = uint16_t(GetLittle(&Bytes[10], 2));
			if (FileVersion != Version)
			{
				OutProblem = "a stream capture of version " + std::to_string(FileVersion) + "; this editor reads version " + std::to_string(Version);
				return false;
			}
			// A longer header is accepted and its extra bytes are passed over: with a size of 24,
			// the records begin at byte 24.
			if (FileHeaderSize < HeaderSize || FileHeaderSize > Bytes.size())
			{
				OutProblem = "the capture's header says it is " + std::to_string(FileHeaderSize) + " bytes long, which it cannot be";
				return false;
			}
			OutCapture.Port = uint16_t(GetLittle(&Bytes[12], 2));
			std::size_t At = FileHeaderSize;
			uint64_t Previous = 0;
			// A header with nothing after it is a valid, empty capture. The length checks below
			// keep At from passing the end, so the subtractions from Bytes.size() cannot wrap.
			while (At < Bytes.size())
			{
				const std::string Where = "datagram " + std::to_string(OutCapture.Datagrams.size() + 1) + " (at byte " + std::to_string(At) + ")";
				if (Bytes.size() - At < RecordHeaderSize)
				{
					OutProblem = "the capture ends inside " + Where;
					return false;
				}
				FCapturedDatagram Datagram;
				Datagram.ArrivalMicroseconds = GetLittle(&Bytes[At], 8);
				Datagram.SenderIp = (uint32_t(Bytes[At + 8]) << 24) | (uint32_t(Bytes[At + 9]) << 16) | (uint32_t(Bytes[At + 10]) << 8) | uint32_t(Bytes[At + 11]);
				Datagram.SenderPort = uint16_t(GetLittle(&Bytes[At + 12], 2));
				const uint32_t Length = uint32_t(GetLittle(&Bytes[At + 14], 2));
				// Equal times are allowed, and since Previous starts at 0 the first record may
				// have any time.
				if (Datagram.ArrivalMicroseconds < Previous)
				{
					OutProblem = "the times of the capture go backwards at " + Where;
					return false;
				}
				if (Length > LargestUdpDatagram)
				{
					OutProblem = Where + " is " + std::to_string(Length) + " bytes long, more than a UDP datagram holds (" + std::to_string(LargestUdpDatagram) + ")";
					return false;
				}
				// With 20 bytes left, 4 remain after the record header, so a length of 5 is
				// refused before the copy could run past the end.
				if (Bytes.size() - At - RecordHeaderSize < Length)
				{
					OutProblem = "the capture ends inside " + Where;
					return false;
				}
				Datagram.Bytes.assign(Bytes.begin() + std::ptrdiff_t(At + RecordHeaderSize), Bytes.begin() + std::ptrdiff_t(At + RecordHeaderSize + Length));
				Previous = Datagram.ArrivalMicroseconds;
				OutCapture.Datagrams.push_back(std::move(Datagram));
				At += RecordHeaderSize + Length;
			}
			return true;
		}
	}

	bool ReadCaptureFile(const std::string& Path, FCapture& OutCapture, std::string& OutProblem)
	{
		// Opening at the end makes tellg give the size; binary mode keeps line endings
		// untranslated.
		std::ifstream File(Path, std::ios::binary | std::ios::ate);
		if (!File)
		{
			OutProblem = Path + ": there is no such file";
			return false;
		}
		const std::streamoff Size = File.tellg();
		// Tested before the buffer is allocated, so an oversized file costs no memory. A file of
		// exactly the limit passes.
		if (Size < 0 || uint64_t(Size) > MaxCaptureFileBytes)
		{
			OutProblem = Path + " is larger than a capture this editor replays (" + std::to_string(MaxCaptureFileBytes >> 20) + " MB)";
			return false;
		}
		std::vector<uint8_t> Bytes(static_cast<std::size_t>(Size));
		File.seekg(0);
		if (!File.read(reinterpret_cast<char*>(Bytes.data()), Size))
		{
			OutProblem = Path + " could not be read";
			return false;
		}
		if (!ReadCapture(Bytes, OutCapture, OutProblem))
		{
			OutProblem = Path + ": " + OutProblem;
			return false;
		}
		return true;
	}

	bool WriteCaptureFile(const std::string& Path, const FCapture& Capture, std::string& OutProblem)
	{
		const std::vector<uint8_t> Bytes = WriteCapture(Capture);
		std::ofstream File(Path, std::ios::binary | std::ios::trunc);
		// The flush pushes out what the stream still buffers, so a failure there is reported here
		// instead of being lost in the destructor.
		if (!File || !File.write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size())) || !File.flush())
		{
			OutProblem = "cannot write " + Path + ": " + std::strerror(errno);
			return false;
		}
		return true;
	}
}
