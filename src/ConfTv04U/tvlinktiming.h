#pragma once

// The periods of the links, scaled by the factor tests may set (TvLink::setTimeScale).
namespace TvLinkTiming {
int ticks(int t);
int ms(int t);
} // namespace TvLinkTiming
