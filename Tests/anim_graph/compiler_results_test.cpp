// The compiler results log that the node writes to: how a format and its arguments become tokens,
// which messages name a node, and what each writer counts.

#include "anim_graph_fixture.h"
#include "test_graph_nodes.h"

#include <functional>

using namespace kelvimo_tests;

namespace
{
	/** A token as "text", or "<node>" for a link, with the linked object's title shown. */
	std::vector<std::string> token_list(const seen_message& Message)
	{
		std::vector<std::string> Out;
		for (const seen_token& Token : Message.tokens)
		{
			Out.push_back(Token.type == EMessageToken::EdGraph ? "<" + Token.text + ">" : Token.text);
		}
		return Out;
	}
}

// Every case writes one message to its own log, then compares the tokens twice: once as text and
// once by the addresses of the linked nodes.
TEST(CompilerResultsLog, FormatMarkersBecomeNodeLinksInOrder)
{
	UTestTitledNode* First = NewObject<UTestTitledNode>(GetTransientPackage());
	UTestTitledNode* Second = NewObject<UTestTitledNode>(GetTransientPackage());

	struct tokenise_case
	{
		const char* name;
		std::function<void(FCompilerResultsLog&)> write;
		std::vector<std::string> tokens;
		std::vector<const UObject*> linked;
	};
	const std::vector<tokenise_case> Cases = {
		{"marker first", [&](FCompilerResultsLog& Log) {
			 // Text before the marker is kept even when there is none, so "@@ - bad" becomes three
			 // tokens: an empty text, the link and " - bad". At the end of a format no such empty
			 // text is expected.
			 Log.Warning(TEXT("@@ - bad"), First);
		 },
			{"", "<List Title>", " - bad"}, {First}},
		{"marker last leaves no trailing text", [&](FCompilerResultsLog& Log) {
			 Log.Warning(TEXT("see @@"), First);
		 },
			{"see ", "<List Title>"}, {First}},
		{"no marker: one text, argument dropped", [&](FCompilerResultsLog& Log) {
			 Log.Warning(TEXT("plain"), First);
		 },
			{"plain"}, {}},
		{"more markers than arguments: the rest stays text", [&](FCompilerResultsLog& Log) {
			 // One argument meets two markers: the first takes the node, and the second stays as
			 // literal "@@" inside the closing text " and @@".
			 Log.Warning(TEXT("@@ and @@"), First);
		 },
			{"", "<List Title>", " and @@"}, {First}},
		{"two markers, two nodes", [&](FCompilerResultsLog& Log) {
			 // Both nodes have the same title, so the token texts would look right even if the
			 // links were swapped. Only the address list {First, Second} proves the order.
			 Log.Warning(TEXT("@@/@@"), First, Second);
		 },
			{"", "<List Title>", "/", "<List Title>"}, {First, Second}},
	};
	for (const tokenise_case& Case : Cases)
	{
		SCOPED_TRACE(Case.name);
		FCompilerResultsLog Log;
		Case.write(Log);
		const std::vector<seen_message> Seen = read_messages(Log);
		// Stops the test here on a wrong count, since Seen[0] is read next.
		ASSERT_EQ(Seen.size(), 1u);
		EXPECT_EQ(token_list(Seen[0]), Case.tokens);
		std::vector<const UObject*> Linked;
		for (const seen_token& Token : Seen[0].tokens)
		{
			if (Token.type == EMessageToken::EdGraph)
			{
				Linked.push_back(Token.object);
			}
		}
		EXPECT_EQ(Linked, Case.linked);
	}
}

TEST(CompilerResultsLog, OnlyMessagesThatLinkANodeMarkIt)
{
	UTestTitledNode* Node = NewObject<UTestTitledNode>(GetTransientPackage());
	FCompilerResultsLog Log;
	// The node is passed as an argument, but without a marker nothing links to it, so it must stay
	// unmarked.
	Log.Warning(TEXT("no link"), Node);
	EXPECT_FALSE(Node->bHasCompilerMessage);

	Log.Note(TEXT("@@ noted"), Node);
	Log.Warning(TEXT("@@ warned"), Node);
	EXPECT_TRUE(Node->bHasCompilerMessage);
	// After a note and then a warning, the node holds the warning's severity, while its text keeps
	// both messages in writing order, joined by a newline.
	EXPECT_EQ(Node->ErrorType, static_cast<int32>(EMessageSeverity::Warning));
	EXPECT_EQ(standin::to_utf8(Node->ErrorMsg), "List Title noted\nList Title warned");

	// A later compile starts the node's messages afresh.
	FCompilerResultsLog NextCompile;
	// The node still carries the first log's two lines. Writing through a new log must replace
	// them, and the severity goes back from Warning to Info.
	NextCompile.Note(TEXT("@@ again"), Node);
	EXPECT_EQ(Node->ErrorType, static_cast<int32>(EMessageSeverity::Info));
	EXPECT_EQ(standin::to_utf8(Node->ErrorMsg), "List Title again");
}

TEST(CompilerResultsLog, WritersSetSeverityAndCountWarningsAndErrorsOnly)
{
	UTestTitledNode* Node = NewObject<UTestTitledNode>(GetTransientPackage());
	FCompilerResultsLog Log;
	Log.Note(TEXT("a note @@"), Node);
	EXPECT_EQ(Log.NumWarnings, 0);
	Log.Warning(TEXT("a warning"), Node);
	// With a name as first argument, the message carries that name as its identifier, which is
	// read back below from message 2.
	Log.Warning(FName(TEXT("SomeWarning")), TEXT("an identified warning @@"), Node);
	EXPECT_EQ(Log.NumWarnings, 2);
	Log.Error(TEXT("an error"));
	EXPECT_EQ(Log.NumErrors, 1);
	// A ready-made message is counted by its severity too: a performance warning raises the
	// warning count from 2 to 3.
	Log.AddTokenizedMessage(FTokenizedMessage::Create(EMessageSeverity::PerformanceWarning, FText::FromString(TEXT("slow"))));
	EXPECT_EQ(Log.NumWarnings, 3);

	const std::vector<EMessageSeverity::Type> Expected = {
		EMessageSeverity::Info, EMessageSeverity::Warning, EMessageSeverity::Warning, EMessageSeverity::Error, EMessageSeverity::PerformanceWarning};
	// The sizes must agree before the loop, which indexes Expected by the log's positions.
	ASSERT_EQ(Log.Messages.Num(), static_cast<int32>(Expected.size()));
	for (int32 Index = 0; Index < Log.Messages.Num(); ++Index)
	{
		EXPECT_EQ(Log.Messages[Index]->GetSeverity(), Expected[Index]) << "message " << Index;
	}
	EXPECT_EQ(Log.Messages[2]->GetIdentifier(), FName(TEXT("SomeWarning")));
	EXPECT_TRUE(Log.Messages[1]->GetIdentifier().IsNone());
	EXPECT_EQ(standin::to_utf8(Log.Messages[0]->ToText()), "a note List Title");
}
