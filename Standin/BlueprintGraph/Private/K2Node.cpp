#include "K2Node.h"

#include "UObject/LinkerLoad.h"

UK2Node::UK2Node(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}

void UK2Node::PreloadRequiredAssets()
{
}

void UK2Node::PreloadObject(UObject* ReferencedObject)
{
	if (ReferencedObject != nullptr && ReferencedObject->HasAnyFlags(RF_NeedLoad))
	{
		if (FLinkerLoad* Linker = ReferencedObject->GetLinker())
		{
			Linker->Preload(ReferencedObject);
		}
	}
}
