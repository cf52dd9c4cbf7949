#pragma once

class CQLShape;

// Links a text read from a stream to the text that follows it in its chain. Pairs that do
// not name two distinct texts, or that would put a text into a second chain or close a
// loop, are ignored.
void LinkReadTextPair(CQLShape* text, CQLShape* next);
