// Copyright kelvimo. All Rights Reserved.

#include "sender_lock.h"

#include <algorithm>
#include <cstdio>

namespace kelvimo_vmc
{
	std::string describe_address(const FSenderAddress& Address)
	{
		char Text[32];
		std::snprintf(Text, sizeof(Text), "%u.%u.%u.%u:%u", unsigned(Address.ip >> 24), unsigned((Address.ip >> 16) & 0xff), unsigned((Address.ip >> 8) & 0xff),
			unsigned(Address.ip & 0xff), unsigned(Address.port));
		return Text;
	}

	FSenderLock::EVerdict FSenderLock::classify(const FSenderAddress& From, const double Now) const
	{
		if (!b_locked)
		{
			return EVerdict::Open;
		}
		if (From == locked)
		{
			return EVerdict::Locked;
		}
		// Silence of exactly takeover_seconds already opens the lock: last heard at 10.0, another
		// sender is Other at 11.9 and Open at 12.0.
		return Now - locked_heard >= takeover_seconds ? EVerdict::Open : EVerdict::Other;
	}

	bool FSenderLock::lock(const FSenderAddress& From, const double Now)
	{
		// Taken before locked is overwritten; a first lock or a repeat by the same sender gives
		// false.
		const bool bReplaces = b_locked && From != locked;
		b_locked = true;
		locked = From;
		locked_heard = Now;
		// The new sender is no longer an other.
		for (uint32_t Index = 0; Index < other_count; ++Index)
		{
			if (others[Index].address == From)
			{
				// The last entry fills the hole, so the order of others means nothing; note_other
				// keeps addresses unique, so one removal is enough.
				others[Index] = others[--other_count];
				break;
			}
		}
		return bReplaces;
	}

	void FSenderLock::note_locked(const double Now)
	{
		// An earlier Now never moves the time back, which would bring a takeover closer.
		locked_heard = std::max(locked_heard, Now);
	}

	void FSenderLock::note_other(const FSenderAddress& From, const double Now)
	{
		++ignored;
		// other_count stands for "not found", and is also the index a new entry takes while there
		// is room.
		uint32_t Slot = other_count;
		for (uint32_t Index = 0; Index < other_count; ++Index)
		{
			if (others[Index].address == From)
			{
				Slot = Index;
				break;
			}
		}
		if (Slot == other_count)
		{
			if (other_count < remembered_others)
			{
				++other_count;
			}
			else
			{
				// Forget the one heard longest ago.
				Slot = 0;
				for (uint32_t Index = 1; Index < other_count; ++Index)
				{
					if (others[Index].last_heard < others[Slot].last_heard)
					{
						Slot = Index;
					}
				}
			}
			others[Slot].address = From;
			others[Slot].last_heard = Now;
			return;
		}
		others[Slot].last_heard = std::max(others[Slot].last_heard, Now);
	}

	uint32_t FSenderLock::others_heard(const double Now, FSenderAddress* OutSenders, const uint32_t Capacity) const
	{
		// Sorting works on a copy, so the remembered entries stay as they are.
		FOther Recent[remembered_others];
		uint32_t Count = 0;
		for (uint32_t Index = 0; Index < other_count; ++Index)
		{
			if (Now - others[Index].last_heard < takeover_seconds)
			{
				Recent[Count++] = others[Index];
			}
		}
		// Most recent first; a handful, so sorted by insertion.
		for (uint32_t Index = 1; Index < Count; ++Index)
		{
			const FOther Moving = Recent[Index];
			uint32_t At = Index;
			for (; At > 0 && Recent[At - 1].last_heard < Moving.last_heard; --At)
			{
				Recent[At] = Recent[At - 1];
			}
			Recent[At] = Moving;
		}
		for (uint32_t Index = 0; Index < Count && Index < Capacity; ++Index)
		{
			OutSenders[Index] = Recent[Index].address;
		}
		// May exceed Capacity: with 5 recent senders and room for 3, three are written and 5 is
		// returned.
		return Count;
	}
} // namespace kelvimo_vmc
