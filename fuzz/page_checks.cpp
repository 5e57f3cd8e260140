/*
 * Checks that an HTML page parses with libxml2's HTML parser and that its element tree keeps to a
 * table of element rules. check_page counts parse errors only during the parse, then walks the
 * tree down from the document node. Each element needs a rule, a parent that rule lists, only
 * listed attributes and only listed class names. Non-blank text may stand only in elements whose
 * rule allows text. page_rules carries the table, the class list and the message label through the
 * recursion, and each breach goes to fail with `what` in front.
 */
#include "page_checks.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <cstring>
#include <string>

#include "fuzz_support.h"

namespace kds_fuzz {

namespace {

// Whether `name` is one of the words of `list` (words apart by single spaces).
bool in_list(const char *list, const char *name) {
    // Matches whole words only, by length and bytes, so the name "t" does not match the word "td".
    // Trace with list "td th" and name "th": the first word has k 2 but differs, so p moves past
    // the space. strchr then finds no space, k is strlen 2, and the word matches. An empty list
    // matches nothing.
    const std::size_t n = std::strlen(name);
    for (const char *p = list; *p != '\0';) {
        const char *end = std::strchr(p, ' ');
        const std::size_t k = end != nullptr ? static_cast<std::size_t>(end - p) : std::strlen(p);
        if (k == n && std::strncmp(p, name, n) == 0) return true;
        if (end == nullptr) break;
        p = end + 1;
    }
    return false;
}

// A null text counts as blank, and only space, LF, tab and CR are blank.
bool is_blank(const xmlChar *text) {
    for (const xmlChar *p = text; p != nullptr && *p != '\0'; ++p)
        if (*p != ' ' && *p != '\n' && *p != '\t' && *p != '\r') return false;
    return true;
}

struct page_rules {
    const element_rule *rules;
    std::size_t count;
    const char *classes;
    const char *what;
};

const element_rule *rule_of(const page_rules &p, const xmlChar *name) {
    for (std::size_t i = 0; i < p.count; ++i)
        if (std::strcmp(p.rules[i].name, reinterpret_cast<const char *>(name)) == 0) return &p.rules[i];
    return nullptr;
}

// The document node comes in with a null rule, so its name reads as empty in messages, and its
// elements must have a rule with an empty parents list.
void check_children(const page_rules &p, const xmlNode *parent, const element_rule *parent_rule) {
    const char *parent_name = parent_rule != nullptr ? parent_rule->name : "";
    for (const xmlNode *n = parent->children; n != nullptr; n = n->next) {
        if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
            if ((parent_rule == nullptr || !parent_rule->text) && !is_blank(n->content))
                fail("%s: text in <%s>: \"%s\"", p.what, parent_name, reinterpret_cast<const char *>(n->content));
            continue;
        }
        if (n->type != XML_ELEMENT_NODE) continue;
        const element_rule *r = rule_of(p, n->name);
        if (r == nullptr) fail("%s: element <%s> is not one of the page's", p.what, reinterpret_cast<const char *>(n->name));
        // Trace: a rule {"li", "ul ol", ...} passes inside <ul>. At the top, where parent_rule is
        // null, the same rule fails because its parents list is not empty.
        if (!(parent_rule == nullptr ? *r->parents == '\0' : in_list(r->parents, parent_name)))
            fail("%s: <%s> inside <%s>", p.what, r->name, parent_name);
        for (const xmlAttr *a = n->properties; a != nullptr; a = a->next) {
            const char *attribute = reinterpret_cast<const char *>(a->name);
            if (!in_list(r->attributes, attribute)) fail("%s: <%s> with attribute %s", p.what, r->name, attribute);
            if (std::strcmp(attribute, "class") != 0) continue;
            // A class attribute holds class names apart by spaces.
            xmlChar *value = xmlNodeListGetString(n->doc, a->children, 1);
            const std::string classes = value != nullptr ? reinterpret_cast<const char *>(value) : "";
            xmlFree(value);
            // Running up to at == size means an empty value, a trailing space or two spaces in a
            // row yield an empty name, which in_list never matches. Trace with "a b": the loop
            // checks "a" (0..1), then "b" (2..3), and ends with at at 4.
            for (std::size_t at = 0; at <= classes.size();) {
                std::size_t end = classes.find(' ', at);
                if (end == std::string::npos) end = classes.size();
                if (!in_list(p.classes, classes.substr(at, end - at).c_str()))
                    fail("%s: <%s class=\"%s\"> is not of the page's classes", p.what, r->name, classes.c_str());
                at = end + 1;
            }
        }
        check_children(p, n, r);
    }
}

// A parse error counts, but for an element of HTML5 that libxml2's HTML 4 parser does
// not know (it still parses it as an element, which the rules then check).
void count_parse_error(void *context, xmlErrorPtr e) {
    // `context` is the counter check_page passed, and a null error counts too.
    if (e == nullptr || e->code != XML_HTML_UNKNOWN_TAG) ++*static_cast<unsigned *>(context);
}

}  // namespace

void check_page(std::string_view page, const element_rule *rules, std::size_t rule_count, const char *classes,
                const char *what) {
    unsigned errors = 0;
    xmlSetStructuredErrorFunc(&errors, count_parse_error);
    htmlDocPtr doc = htmlReadMemory(page.data(), static_cast<int>(page.size()), "page.html", "utf-8",
                                    HTML_PARSE_NONET);
    // The handler is cleared right after the parse, so no later libxml2 error is counted through
    // the pointer to this local counter.
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    if (doc == nullptr || errors > 0) fail("%s: the page does not parse as HTML (%u errors)", what, errors);
    const page_rules p{rules, rule_count, classes, what};
    check_children(p, reinterpret_cast<const xmlNode *>(doc), nullptr);
    xmlFreeDoc(doc);
}

}  // namespace kds_fuzz
