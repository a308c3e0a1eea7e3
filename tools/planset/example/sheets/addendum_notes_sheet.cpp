// C0.3 Addendum no. 1 narrative: the sheet the addendum adds in place of the aerial exhibit,
// listing in words what the addendum revises. Written like the general notes (no colons,
// equals signs, stated quantities or tags), so it adds no item and no labelled value.
#include <string>
#include <vector>

#include "plan_view.hpp"
#include "sheets.hpp"

namespace planset::example {

namespace {

const std::vector<std::string> kRevisions = {
    "THE AERIAL EXHIBIT IS WITHDRAWN FROM THE SET. THIS NARRATIVE TAKES ITS PLACE.",
    "THE STORM STRUCTURE SCHEDULE IS REVISED. THE WETLAND OUTFALL END SECTION IS SCHEDULED ONCE.",
    "THE SIGNING AND PAVEMENT MARKING PLAN IS REVISED. TWO FURTHER STALLS BESIDE THE ACCESSIBLE "
    "STALLS RECEIVE RESERVED PARKING SIGNS.",
    "THE TREE PRESERVATION PLAN IS REVISED. ITS TITLE BLOCK NOW CARRIES THE CORRECT PARCEL "
    "NUMBER.",
    "ALL OTHER SHEETS ARE REISSUED WITHOUT CHANGE.",
};

const std::vector<std::string> kBidderNotes = {
    "BIDDERS SHALL ACKNOWLEDGE RECEIPT OF THIS ADDENDUM ON THE BID FORM.",
    "QUESTIONS ABOUT THIS ADDENDUM SHALL BE SENT IN WRITING TO THE ENGINEER BEFORE THE BID DATE.",
};

} // namespace

void drawAddendumNotes(Canvas& canvas) {
    canvas.fillColor(ink::kBlack);
    canvas.text({80, 1490}, 20, "ADDENDUM NO. 1", 0, Font::HelveticaBold);
    canvas.text({80, 1440}, 12, "REVISIONS", 0, Font::HelveticaBold);
    const double y = numberedNotes(canvas, {80, 1418}, 900, kRevisions, 9.5) - 24;
    canvas.text({80, y}, 12, "TO BIDDERS", 0, Font::HelveticaBold);
    numberedNotes(canvas, {80, y - 22}, 900, kBidderNotes, 9.5);
}

} // namespace planset::example
