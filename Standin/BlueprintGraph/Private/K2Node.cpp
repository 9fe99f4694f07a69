/*
 * Constructs blueprint graph nodes, with a default preload that loads nothing.
 */
#include "K2Node.h"

#include "UObject/LinkerLoad.h"

UK2Node::UK2Node(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}

void UK2Node::PreloadRequiredAssets()
{
}
