// Before a blueprint compiles, the node makes the linker load the remap class it names, and only
// when that class still needs load.

#include "anim_graph_fixture.h"
#include "test_remap_classes.h"

#include "standin/object_testing.h"

using namespace kelvimo_tests;

namespace
{
	// Rows hold functions instead of class pointers, so each class is fetched when its row runs,
	// not while the table is built.
	struct preload_case
	{
		const char* name;
		/** What the node's retarget_asset refers to. */
		TSubclassOf<ULiveLinkRemapAsset> (*retarget_asset)();
		/** The class given to the recording linker, and whether it still needs load. */
		UClass* (*linked_class)();
		bool needs_load;
		int32 expected_preloads;
	};

	TSubclassOf<ULiveLinkRemapAsset> unset()
	{
		return nullptr;
	}

	TSubclassOf<ULiveLinkRemapAsset> rig_remap_class()
	{
		return UTestRigRemap::StaticClass();
	}

	TSubclassOf<ULiveLinkRemapAsset> not_a_remap_class()
	{
		// The wrapper can be built from any class, but reading it gives null when the class does
		// not derive from the remap base.
		return TSubclassOf<ULiveLinkRemapAsset>(UTestNotARemap::StaticClass());
	}

	TSubclassOf<ULiveLinkRemapAsset> unresolved_rig_remap()
	{
		// Names the same class as rig_class() by path, so the node has to resolve the reference
		// before it can preload.
		return TSubclassOf<ULiveLinkRemapAsset>(standin::make_unresolved_object_ptr<UClass>(TEXT("/Script/anim_graph_tests.TestRigRemap")));
	}

	UClass* rig_class()
	{
		return UTestRigRemap::StaticClass();
	}

	UClass* not_a_remap()
	{
		return UTestNotARemap::StaticClass();
	}
}

TEST(KelvimoPosePreload, PreloadsTheRemapClassOnlyWhileItNeedsLoad)
{
	const std::vector<preload_case> Cases = {
		{"not set, though a remap class waits for load", &unset, &rig_class, true, 0},
		{"a class that is not a remap class, waiting for load", &not_a_remap_class, &not_a_remap, true, 0},
		{"a remap class already loaded", &rig_remap_class, &rig_class, false, 0},
		{"a remap class waiting for load", &rig_remap_class, &rig_class, true, 1},
		{"a not yet resolved reference to a remap class waiting for load", &unresolved_rig_remap, &rig_class, true, 1},
	};
	for (const preload_case& Case : Cases)
	{
		SCOPED_TRACE(Case.name);
		UKelvimoPose* Node = new_node();
		Node->node_.retarget_asset = Case.retarget_asset();

		UClass* const Linked = Case.linked_class();
		standin::FRecordingLinker Linker;
		standin::mark_needs_load(Linked, &Linker);
		if (!Case.needs_load)
		{
			// Only the flag is cleared and the linker stays attached, so a count of zero in this
			// row is due to the flag alone.
			Linked->ClearFlags(RF_NeedLoad);
		}

		UK2Node* AsK2Node = Node;
		AsK2Node->PreloadRequiredAssets();

		EXPECT_EQ(Linker.preload_calls().Num(), Case.expected_preloads);
		// The total and the count for this class must match: with 1 and 1, the single preload was
		// for the linked class and no other.
		EXPECT_EQ(Linker.preload_count(Linked), Case.expected_preloads);

		// Class objects are shared by all rows, and Linker dies at the end of this pass. Without
		// this cleanup the class would keep a pointer to a destroyed linker and a stale load flag.
		Linked->ClearFlags(RF_NeedLoad);
		standin::clear_linker(Linked);
	}
}
