/*
 * Evaluates an XPath expression with libxml2 against a libxml2 copy of an HtmlTree and maps the
 * selected nodes back to tree ids. check compiles against a context that has no document. matchAll
 * builds the copy, compiles and evaluates on each call, so nothing from libxml2 outlives a call.
 * Each copied node keeps its tree id plus one in _private, which idOf reads back, climbing from an
 * attribute to its element. Errors go to an ErrorCatcher attached to the context instead of
 * standard error, and the first one becomes the reason reported.
 */
#include "xpathselector.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>

namespace pw::page {

namespace {

void silent(void *, const char *, ...) {}

// Once per program, and in each thread that evaluates: libxml2's generic error output
// belongs to its thread, and it would print what the context's handler already took.
void initialise()
{
    // call_once runs the process-wide setup once; the thread_local initialiser runs once in each
    // thread that calls this.
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
    thread_local const bool quiet = [] {
        xmlSetGenericErrorFunc(nullptr, &silent);
        return true;
    }();
    (void)quiet;
}

// The first error libxml2 reports while compiling or evaluating, instead of its printing
// it on standard error.
struct ErrorCatcher
{
    std::string message;

    // Keeps only the first error. The subtraction turns the xmlError code into the XPath error
    // enum that describe switches on, and the zero-based position in int1 becomes a one-based
    // character number, given only when the expression text str1 is present.
    static void take(void *self, xmlErrorPtr error)
    {
        auto *catcher = static_cast<ErrorCatcher *>(self);
        if (!catcher->message.empty() || !error)
            return;
        // Errors of an XPath context carry a code and the place, not a message.
        catcher->message = describe(error->code - XML_XPATH_EXPRESSION_OK);
        if (error->int1 >= 0 && error->str1)
            catcher->message += " at character " + std::to_string(error->int1 + 1);
    }

    // Several codes share one message, and any code not listed gets the general one.
    static std::string describe(int code)
    {
        switch (code) {
        case XPATH_NUMBER_ERROR:
            return "a number is not valid";
        case XPATH_UNFINISHED_LITERAL_ERROR:
            return "a string is not closed";
        case XPATH_START_LITERAL_ERROR:
            return "a string is expected";
        case XPATH_VARIABLE_REF_ERROR:
        case XPATH_UNDEF_VARIABLE_ERROR:
        case XPATH_FORBID_VARIABLE_ERROR:
            return "variables are not supported";
        case XPATH_INVALID_PREDICATE_ERROR:
            return "a predicate is not valid";
        case XPATH_UNCLOSED_ERROR:
            return "a bracket is not closed";
        case XPATH_UNKNOWN_FUNC_ERROR:
            return "an unknown function is called";
        case XPATH_INVALID_OPERAND:
        case XPATH_INVALID_TYPE:
            return "a value is of the wrong type";
        case XPATH_INVALID_ARITY:
            return "a function is called with the wrong number of arguments";
        case XPATH_UNDEF_PREFIX_ERROR:
            return "namespaces are not supported";
        case XPATH_INVALID_CHAR_ERROR:
        case XPATH_ENCODING_ERROR:
            return "a character is not valid here";
        case XPATH_OP_LIMIT_EXCEEDED:
        case XPATH_RECURSION_LIMIT_EXCEEDED:
        case XPATH_STACK_ERROR:
        case XPATH_MEMORY_ERROR:
            return "the expression is too complex";
        default:
            return "the expression is not valid";
        }
    }
};

// Lets unique_ptr free each libxml2 object with libxml2's own matching free function.
struct ContextDeleter
{
    void operator()(xmlXPathContext *c) const { xmlXPathFreeContext(c); }
};
struct CompiledDeleter
{
    void operator()(xmlXPathCompExpr *c) const { xmlXPathFreeCompExpr(c); }
};
struct ObjectDeleter
{
    void operator()(xmlXPathObject *o) const { xmlXPathFreeObject(o); }
};
struct DocumentDeleter
{
    void operator()(xmlDoc *d) const { xmlFreeDoc(d); }
};

using Context = std::unique_ptr<xmlXPathContext, ContextDeleter>;
using Compiled = std::unique_ptr<xmlXPathCompExpr, CompiledDeleter>;

// The catcher must outlive the context. Both callers declare it before the context, so it is
// destroyed after it.
Context newContext(xmlDoc *document, ErrorCatcher &errors)
{
    Context context(xmlXPathNewContext(document));
    if (context) {
        context->userData = &errors;
        context->error = &ErrorCatcher::take;
    }
    return context;
}

Compiled compile(xmlXPathContext *context, std::string_view expression, ErrorCatcher &errors)
{
    const std::string text(expression);
    // A null byte would cut off the C string that libxml2 reads, so the expression is refused
    // before compiling.
    if (text.find('\0') != std::string::npos) {
        errors.message = "the expression holds a null character";
        return nullptr;
    }
    Compiled compiled(xmlXPathCtxtCompile(context, reinterpret_cast<const xmlChar *>(text.c_str())));
    // Covers a failed compile that reported nothing through the handler.
    if (!compiled && errors.message.empty())
        errors.message = "the expression is not valid";
    return compiled;
}

xmlNode *marked(xmlNode *node, HtmlTree::NodeId id)
{
    // Adds one, so the document's id 0 does not become a null pointer, which idOf treats as
    // unmarked.
    node->_private = reinterpret_cast<void *>(std::uintptr_t(id) + 1);
    return node;
}

const xmlChar *xml(const std::string &text)
{
    // The pointer is only good while `text` stays unchanged.
    return reinterpret_cast<const xmlChar *>(text.c_str());
}

// The tree as libxml2's document, each node carrying the id of the node it copies.
xmlDoc *documentOf(const HtmlTree &tree)
{
    // xmlDoc begins with the same fields as xmlNode, so it can be stored in `copies` and used as a
    // parent below.
    xmlDoc *document = xmlNewDoc(reinterpret_cast<const xmlChar *>("1.0"));
    document->_private = reinterpret_cast<void *>(std::uintptr_t(HtmlTree::kDocument) + 1);
    std::vector<xmlNode *> copies(tree.size(), nullptr);
    copies[HtmlTree::kDocument] = reinterpret_cast<xmlNode *>(document);
    std::string name, value;
    // Document order puts each parent before its children, so a parent's copy always exists by the
    // time its children are reached.
    for (const HtmlTree::NodeId id : tree.documentOrder()) {
        if (id == HtmlTree::kDocument)
            continue;
        const HtmlTree::Node &n = tree.node(id);
        xmlNode *copy = nullptr;
        switch (n.kind) {
        case HtmlTree::Kind::Element:
            name = tree.name(id);
            copy = xmlNewDocNode(document, nullptr, xml(name), nullptr);
            for (std::uint32_t i = 0; i < tree.attributeCount(id); ++i) {
                name = tree.attributeName(id, i);
                value = tree.attributeValue(id, i);
                xmlNewProp(copy, xml(name), xml(value));
            }
            break;
        case HtmlTree::Kind::Text: {
            const std::string_view text = tree.text(id);
            // Passes the length explicitly, so the text needs no terminating null byte.
            copy = xmlNewDocTextLen(document, reinterpret_cast<const xmlChar *>(text.data()), int(text.size()));
            break;
        }
        case HtmlTree::Kind::Comment:
            value = tree.text(id);
            copy = xmlNewDocComment(document, xml(value));
            break;
        case HtmlTree::Kind::Document:
            break;
        }
        xmlNode *parent = n.parent != HtmlTree::kNone ? copies[n.parent] : nullptr;
        // When a copy fails or its parent was not copied, copies[id] stays null, so that node's
        // whole subtree is left out.
        if (!copy || !parent)
            continue;
        copies[id] = marked(copy, id);
        // Texts are added as they are: xmlAddChild would merge neighbours, and the tree
        // has none.
        copy->parent = parent;
        copy->doc = document;
        if (!parent->children) {
            parent->children = copy;
        } else {
            parent->last->next = copy;
            copy->prev = parent->last;
        }
        parent->last = copy;
    }
    return document;
}

// Example: a selected href attribute has no mark, so the walk moves to its element and returns
// that element's id. A mark outside the tree gives kNone.
HtmlTree::NodeId idOf(const xmlNode *node, std::size_t treeSize)
{
    // A namespace node is no xmlNode, and none of the tree's nodes has one.
    if (!node || node->type == XML_NAMESPACE_DECL)
        return HtmlTree::kNone;
    for (; node; node = node->parent) {
        if (node->type == XML_ATTRIBUTE_NODE || !node->_private)
            continue;
        const std::uintptr_t id = reinterpret_cast<std::uintptr_t>(node->_private) - 1;
        return id < treeSize ? HtmlTree::NodeId(id) : HtmlTree::kNone;
    }
    return HtmlTree::kNone;
}

} // namespace

bool XPathSelector::check(std::string_view expression, std::string *error)
{
    initialise();
    ErrorCatcher errors;
    const Context context = newContext(nullptr, errors);
    if (!context || !compile(context.get(), expression, errors)) {
        if (error)
            *error = errors.message;
        return false;
    }
    return true;
}

std::vector<HtmlTree::NodeId> XPathSelector::matchAll(const HtmlTree &tree, std::string *error) const
{
    initialise();
    std::vector<HtmlTree::NodeId> found;
    ErrorCatcher errors;
    // The copy is rebuilt and freed on every call, so it can never go stale against `tree`.
    const std::unique_ptr<xmlDoc, DocumentDeleter> document(documentOf(tree));
    const Context context = newContext(document.get(), errors);
    const Compiled compiled = context ? compile(context.get(), m_expression, errors) : nullptr;
    const std::unique_ptr<xmlXPathObject, ObjectDeleter> result(
        compiled ? xmlXPathCompiledEval(compiled.get(), context.get()) : nullptr);
    // For example, count(//a) gives a number rather than a node set, which is reported with the
    // second message.
    if (!result || result->type != XPATH_NODESET) {
        if (error) {
            *error = !errors.message.empty() ? errors.message
                     : result                ? "the expression gives a value, not parts of the page"
                                             : "the expression is not valid";
        }
        return found;
    }
    if (const xmlNodeSet *nodes = result->nodesetval) {
        for (int i = 0; i < nodes->nodeNr; ++i) {
            const HtmlTree::NodeId id = idOf(nodes->nodeTab[i], tree.size());
            if (id != HtmlTree::kNone)
                found.push_back(id);
        }
    }
    // libxml2's order and the attribute-to-element mapping can both scramble the order, so the ids
    // are sorted by the tree's document order. unique then drops repeats, such as an element
    // matched both itself and through one of its attributes.
    std::sort(found.begin(), found.end(),
              [&](HtmlTree::NodeId a, HtmlTree::NodeId b) { return tree.orderOf(a) < tree.orderOf(b); });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

} // namespace pw::page
