#pragma once

#include "htmltree.h"

namespace pw::page {

// The tree gumbo (libgumbo, an HTML5 parser) builds from a page, in the form of HtmlTree.
HtmlTree parseWithGumbo(QByteArrayView html);

} // namespace pw::page
