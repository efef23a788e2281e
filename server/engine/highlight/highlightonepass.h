#pragma once

#include "highlightkeywords.h"

#include <optional>

namespace pw::server {

// Whether markKeywordsInOnePass can take a keyword: any but one that is not valid UTF-8
// when letters fold as Unicode (its scan then folds ASCII letters only).
bool onePassTakes(QByteArrayView keyword, CaseFolding folding);

// The result of markKeyword's scans for each of `keywords` in turn (distinct, each taken
// by onePassTakes), found in one pass over the text for all of them. The markup of one
// keyword is made of whole tags and stands outside tags, so what it does to the scans of
// the keywords after it can be told from where it stands: those scans are worked out on
// the unmarked text, and the markup is put in at the end. Nothing when this cannot be
// done here: markup that would not be whole tags (a colour holding "<" or ">"), a table
// or a number of occurrences out of proportion to the text.
std::optional<QByteArray> markKeywordsInOnePass(const QByteArray &text, const QList<QByteArray> &keywords,
                                                bool wholeWord, CaseFolding folding, QByteArrayView colour);

} // namespace pw::server
