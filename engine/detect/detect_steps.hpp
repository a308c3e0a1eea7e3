// The detector steps that detectItems runs in order; each appends to the lists it is given.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "detect/detection_context.hpp"
#include "detect/schedules.hpp"
#include "detect/tag_hits.hpp"
#include "result/takeoff.hpp"

namespace tessary {

// One item per tagged mark, counted and set beside its schedule row, with the schedule
// conflicts that arise between the two.
void appendTagItems(const DetectionContext& context, const std::vector<TagHit>& hits,
                    const std::map<std::string, PlanNote>& planNotes,
                    const std::vector<ScheduleRow>& scheduleRows, std::vector<Item>& items,
                    std::vector<Conflict>& conflicts);

// Scheduled marks that no plan shows, and scheduled openings without a size.
void appendUnplacedScheduleRows(const std::vector<ScheduleRow>& scheduleRows,
                                const std::vector<TagHit>& hits, std::vector<Item>& items,
                                std::vector<Conflict>& conflicts);

// Named stormwater ponds and basins (POND 2, BASIN A).
void appendPondCallouts(const DetectionContext& context, std::vector<Item>& items);

// Written quantities (1,200 LF OF SILT FENCE) as items, and the rows of site data tables.
void appendQuantityCallouts(const DetectionContext& context, std::vector<Item>& items,
                            std::vector<SiteDataRow>& siteData);

// Call-out words without a stated quantity (STOP BAR, SILT FENCE), counted or left to measure.
void appendKeywordCallouts(const DetectionContext& context, std::vector<Item>& items);

// Quantity call-outs of the same thing folded into one item whose quantity is their sum.
void addUpQuantityCallouts(std::vector<Item>& items);

// Site data rows that state a priced quantity (pavement and sidewalk areas, parking spaces).
void appendSiteDataItems(const std::vector<SiteDataRow>& siteData, std::vector<Item>& items);

// One "to count" row for the trees of a tree preservation plan when nothing counted any.
void appendTreePlaceholder(const DetectionContext& context, std::vector<Item>& items);

} // namespace tessary
