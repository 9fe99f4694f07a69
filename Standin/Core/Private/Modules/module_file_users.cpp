// Reads the dynamic sections of the loaded files for the libraries each one needs.

#include "Modules/module_file_users.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace standin
{
	namespace
	{
		// The loader relocates the dynamic section's addresses in place for most files, but not for
		// every one (the vDSO keeps offsets): an address below the load base is still an offset.
		const char* StringTable(const ElfW(Dyn) * Dynamic, ElfW(Addr) Base)
		{
			for (const ElfW(Dyn)* Entry = Dynamic; Entry->d_tag != DT_NULL; ++Entry)
			{
				if (Entry->d_tag == DT_STRTAB)
				{
					const ElfW(Addr) Address = Entry->d_un.d_ptr;
					return reinterpret_cast<const char*>(Address < Base ? Address + Base : Address);
				}
			}
			return nullptr;
		}

		// The name other files need this one by: its SONAME, else the last component of its path.
		const char* NeededName(const struct link_map* Map)
		{
			if (const char* Strings = StringTable(Map->l_ld, Map->l_addr))
			{
				for (const ElfW(Dyn)* Entry = Map->l_ld; Entry->d_tag != DT_NULL; ++Entry)
				{
					if (Entry->d_tag == DT_SONAME)
					{
						return Strings + Entry->d_un.d_val;
					}
				}
			}
			const char* Slash = std::strrchr(Map->l_name, '/');
			return Slash ? Slash + 1 : Map->l_name;
		}

		struct FSearch
		{
			const ElfW(Dyn) * Own = nullptr;
			const char* Name = nullptr;
			bool bNeeded = false;
		};

		int VisitFile(struct dl_phdr_info* Info, size_t /*Size*/, void* Data)
		{
			FSearch& Search = *static_cast<FSearch*>(Data);
			for (ElfW(Half) Index = 0; Index < Info->dlpi_phnum; ++Index)
			{
				if (Info->dlpi_phdr[Index].p_type != PT_DYNAMIC)
				{
					continue;
				}
				const ElfW(Dyn)* Dynamic = reinterpret_cast<const ElfW(Dyn)*>(Info->dlpi_addr + Info->dlpi_phdr[Index].p_vaddr);
				const char* Strings = Dynamic == Search.Own ? nullptr : StringTable(Dynamic, Info->dlpi_addr);
				for (const ElfW(Dyn)* Entry = Dynamic; Strings && Entry->d_tag != DT_NULL; ++Entry)
				{
					if (Entry->d_tag == DT_NEEDED && std::strcmp(Strings + Entry->d_un.d_val, Search.Name) == 0)
					{
						Search.bNeeded = true;
						return 1;
					}
				}
			}
			return 0;
		}
	}

	bool is_needed_by_another_file(void* Handle)
	{
		struct link_map* Map = nullptr;
		if (Handle == nullptr || dlinfo(Handle, RTLD_DI_LINKMAP, &Map) != 0 || Map == nullptr)
		{
			return false;
		}
		FSearch Search;
		Search.Own = Map->l_ld;
		Search.Name = NeededName(Map);
		dl_iterate_phdr(&VisitFile, &Search);
		return Search.bNeeded;
	}
}

namespace standin
{
	std::vector<std::string> loaded_files()
	{
		std::vector<std::string> Files;
		dl_iterate_phdr(
			[](struct dl_phdr_info* Info, size_t /*Size*/, void* Data) {
			static_cast<std::vector<std::string>*>(Data)->push_back(Info->dlpi_name ? Info->dlpi_name : "");
			return 0;
			},
			&Files);
		return Files;
	}

	void keep_loaded(const std::string& File)
	{
		// RTLD_NODELETE on a file already loaded marks it; the handle this takes is given back.
		if (void* Handle = dlopen(File.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE))
		{
			dlclose(Handle);
		}
	}
}
