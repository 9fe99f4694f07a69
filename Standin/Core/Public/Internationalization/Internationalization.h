// LOCTEXT / NSLOCTEXT / INVTEXT and the call behind them.

#pragma once

#include "CoreTypes.h"
#include "Internationalization/Text.h"

class DLLEXPORT FInternationalization
{
public:
	static FInternationalization& Get();
	// Argument order: the literal, then the namespace, then the key.
	static FText ForUseOnlyByLocMacroAndGraphNodeTextLiterals_CreateText(const TCHAR* InTextLiteral, const TCHAR* InNamespace, const TCHAR* InKey);
};

// LOCTEXT_NAMESPACE must be a narrow string literal where LOCTEXT is used.
#define LOCTEXT(InKey, InTextLiteral) FInternationalization::ForUseOnlyByLocMacroAndGraphNodeTextLiterals_CreateText(TEXT(InTextLiteral), TEXT(LOCTEXT_NAMESPACE), TEXT(InKey))
#define NSLOCTEXT(InNamespace, InKey, InTextLiteral) FInternationalization::ForUseOnlyByLocMacroAndGraphNodeTextLiterals_CreateText(TEXT(InTextLiteral), TEXT(InNamespace), TEXT(InKey))
#define INVTEXT(InTextLiteral) FText::AsCultureInvariant(TEXT(InTextLiteral))
