// The dense benchmark set written through Cairo's PDF surface, the way plan sets from other
// writers come: TrueType fonts embedded as CID fonts, every word its own text object placed by
// TJ with kerning offsets, a fifth of the sheets turned on portrait pages, the title block's
// fixed parts in form XObjects shared by every page, Type 3 fonts for the largest labels, and
// one sheet whose text is shown glyph by glyph.
#pragma once

#include <string>

namespace planset {

// Writes `sheets` sheets (at least 1) of the dense set's content to `path`; throws
// std::runtime_error when a font is missing or the file cannot be written.
void writeCairoDenseSet(int sheets, const std::string& path);

} // namespace planset
