#pragma once

// The limits of `markdown::limits` applied to a parsed note. Internal to the
// Markdown renderer.

#include <QByteArray>
#include <QStringList>
#include <cmark-gfm.h>

namespace hourbloom::markdown::bounds {

// Renders one node, alone, with the parser's extensions.
struct Renderer
{
    int options = 0;
    cmark_llist* extensions = nullptr;
    QByteArray html(cmark_node* node) const;
};

// A block of HTML made here, rendered as it is.
cmark_node* htmlBlock(const QByteArray& html);

// Lists and quotes nested deeper than `limits::nesting`, and tables wider than
// `limits::tableColumns`, become paragraphs of their source text (`utf8`).
void flatten(cmark_node* root, const QByteArray& utf8);

// Long paragraphs and headings, tables and lists become consecutive parts,
// each rendered into HTML of its own in their place, joined without a gap.
void split(cmark_node* root, const Renderer& render);

// The top-level blocks rendered and grouped into pieces of at most
// `limits::pieceWeight` (a quote is cut between its blocks to fit).
QStringList pieces(cmark_node* root, const Renderer& render);

} // namespace hourbloom::markdown::bounds
