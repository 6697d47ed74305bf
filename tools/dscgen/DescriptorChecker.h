#pragma once
// Checks a merged document before it is written: whatever the descriptor reader would reject, or
// read otherwise than the fragment means, is refused with the fragment and record that hold it.
//   - a name defined twice (colorizer, part, non-client list, look, control record, sub-control
//     of one owner, string id of one table, skin head);
//   - an undefined colorizer, part, non-client list, look or look list;
//   - a sub-control without its control record, or a control record that contains itself;
//   - an incomplete layout, a fraction where a whole number goes, an unknown key or word;
//   - a "#RRGGBB" colour (transparent there), a radial gradient (read as a solid colour);
//   - a non-client part placed past its control's right or bottom edge (a positive far offset);
//   - an image that the art manifest lacks, or an area outside it;
//   - in the editors' document, a name that the application document defines already (the editors'
//     document may name the application's looks and control records);
//   - a reference word used as a control name ("parent", "client", "self", "children",
//     "Children", or a name starting "~WID~", "~HGT~", "~POS~").

#include "ArtManifest.h"
#include "DescriptorModel.h"

namespace DscGen {

// borrowed: the document whose looks and control records this one may name (none: its own only).
void CheckDocument(const Document& document, const ArtGen::Manifest& manifest, const Document* borrowed = nullptr);

} // namespace DscGen
