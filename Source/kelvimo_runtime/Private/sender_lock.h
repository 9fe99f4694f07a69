// Copyright kelvimo. All Rights Reserved.

#pragma once

#include <cstdint>
#include <string>

/**
 * One performer per source: the source follows the first sender it hears and only counts the others,
 * so two apps pointed at one port never mix their poses. Plain C++, no clock of its own.
 */
namespace kelvimo_vmc
{
	/** An IPv4 sender: its address (host order) and port. */
	struct FSenderAddress
	{
		uint32_t ip = 0;
		uint16_t port = 0;

		bool operator==(const FSenderAddress& Other) const
		{
			return ip == Other.ip && port == Other.port;
		}
		bool operator!=(const FSenderAddress& Other) const
		{
			return !(*this == Other);
		}
	};

	/** "a.b.c.d:p". */
	std::string describe_address(const FSenderAddress& Address);

	class FSenderLock
	{
	public:
		/** A locked sender silent for this long may be replaced by the next one that sends. */
		static constexpr double takeover_seconds = 2.0;

		/** How many other senders are remembered (the ones heard last). */
		static constexpr uint32_t remembered_others = 8;

		enum class EVerdict : uint8_t
		{
			/** The locked sender. */
			Locked,
			/** Another sender while the locked one is live: counted, not applied. */
			Other,
			/** No sender is locked, or the locked one has gone silent: this one may take the lock. */
			Open,
		};

		/** What a datagram from From at Now is. */
		EVerdict classify(const FSenderAddress& From, double Now) const;

		/** Locks to From; true when that replaces another sender. */
		bool lock(const FSenderAddress& From, double Now);

		/** The locked sender sent something. */
		void note_locked(double Now);

		/** Another sender's datagram was ignored. */
		void note_other(const FSenderAddress& From, double Now);

		bool is_locked() const
		{
			return b_locked;
		}
		const FSenderAddress& locked_sender() const
		{
			return locked;
		}

		/** Datagrams ignored because another sender had the lock. */
		uint64_t ignored_datagrams() const
		{
			return ignored;
		}

		/**
		 * The other senders heard within takeover_seconds before Now, most recent first, at most
		 * Capacity of them in OutSenders; returns how many there are in all.
		 */
		uint32_t others_heard(double Now, FSenderAddress* OutSenders, uint32_t Capacity) const;

	private:
		struct FOther
		{
			FSenderAddress address;
			double last_heard = 0.0;
		};

		bool b_locked = false;
		FSenderAddress locked;
		double locked_heard = 0.0;
		FOther others[remembered_others];
		uint32_t other_count = 0;
		uint64_t ignored = 0;
	};
} // namespace kelvimo_vmc
