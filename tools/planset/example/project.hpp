// The facts of the Lakeside Lot F project as the set states them.
#pragma once

namespace planset::example::project {

constexpr const char* kName = "LAKESIDE LOT F";
constexpr const char* kClient = "LAKESIDE LOT F HOLDINGS, LLC";
constexpr const char* kClientAddress = "800 HERON POINT DRIVE, SUITE 210";
constexpr const char* kFirm = "OSPREY BEND";
constexpr const char* kFirmLine = "CIVIL ENGINEERING, INC.";
constexpr const char* kFirmAddress = "1200 HARBOR PARK DRIVE, SUITE 300";
constexpr const char* kEngineer = "DAVID K. WALSH, P.E.";
constexpr const char* kLicense = "P.E. NO. 61842";
constexpr const char* kProjectNumber = "24-0117";
constexpr const char* kParcelNumber = "09-23-28-4417-00-060";
// The parcel number as mistyped in one title block.
constexpr const char* kParcelNumberTypo = "09-23-28-4471-00-060";
constexpr const char* kSiteAddress = "4150 LAKESHORE WAY";
constexpr const char* kIssueDate = "03/14/2025";
constexpr const char* kDrawnBy = "JMR";
constexpr const char* kCheckedBy = "DKW";
constexpr int kSheetCount = 14;

} // namespace planset::example::project
