/*
 * Turns a recorded simulation trace into one SVG string. The trace points are first thinned, and
 * those kept set the axis ranges that two mapping lambdas use to turn spins and return into
 * pixels. Everything drawn afterwards goes through those lambdas, and SVG paints in document
 * order, so the grid lies under the band, and the band under the exact and running lines. With no
 * usable points the chart still comes out, with default axes and no band.
 */
#include "engine/tools/rtp_plot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/format.h>

namespace RavvelFramework::Tools {

namespace {

constexpr double kWidth = 960, kHeight = 540;
constexpr double kLeft = 80, kRight = 30, kTop = 50, kBottom = 60;
constexpr int kMaxPoints = 800;

// Works character by character, so the ampersand of an entity just written is not escaped again:
// "a<b" becomes "a&lt;b". Titles need it, since a bare & or < would make the SVG invalid XML.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// A round step for about `count` ticks over `span`.
double TickStep(double span, int count) {
    const double raw = span / count;
    // Splits the raw step into a power of ten and a factor from 1 to 10, then rounds the factor up
    // to 1, 2, 5 or 10. A span of 0.08 over 6 ticks gives raw 0.0133, power 0.01 and a step of
    // 0.02. The span must be above zero for the logarithm.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (raw <= m * power) return m * power;
    return 10.0 * power;
}

std::string SpinsText(double spins) {
    if (spins >= 1e9) return fmt::format("{:g}G", spins / 1e9);
    if (spins >= 1e6) return fmt::format("{:g}M", spins / 1e6);
    if (spins >= 1e3) return fmt::format("{:g}k", spins / 1e3);
    return fmt::format("{:g}", spins);
}

}  // namespace

std::string RtpPlotSvg(const std::string& title, const RtpTrace& trace, std::optional<double> exact) {
    // Points with a cost to divide by, thinned evenly along the log axis.
    std::vector<RtpTrace::Point> points;
    double lastX = -1;
    const double firstX =
        trace.points.empty() ? 0 : std::log10(double(std::max<std::int64_t>(trace.points.front().spins, 1)));
    const double endX =
        trace.points.empty() ? 1 : std::log10(double(std::max<std::int64_t>(trace.points.back().spins, 1)));
    // The log range is cut into kMaxPoints gaps, and a point closer than one gap to the last kept
    // one is dropped.
    const double minGap = (endX - firstX) / kMaxPoints;
    for (std::size_t i = 0; i < trace.points.size(); ++i) {
        const auto& p = trace.points[i];
        if (p.cost <= 0) continue;
        const double x = std::log10(double(p.spins));
        // The trace's last point is exempt from thinning, so the curve reaches the end of the run.
        // The starting lastX of -1 marks that nothing has been kept yet.
        if (i + 1 < trace.points.size() && lastX >= 0 && x - lastX < minGap) continue;
        points.push_back(p);
        lastX = x;
    }

    double x0 = points.empty() ? 0 : std::floor(std::log10(double(points.front().spins)));
    double x1 = points.empty() ? 1 : std::ceil(std::log10(double(points.back().spins)));
    // The axis spans whole decades: 1,000 to 250,000 spins gives 3 to 6. A lone point at exactly
    // 1,000 would give 3 to 3, and widening it to 4 avoids dividing by zero in X.
    if (x1 <= x0) x1 = x0 + 1;
    // The y range follows the later half of the run, where the band has
    // narrowed; the wide early band is clipped.
    double y0 = exact ? *exact : 1e300, y1 = exact ? *exact : -1e300;
    // Half is counted in kept points, so on this axis it is roughly the right half of the chart. A
    // single point has index 0 and is still included.
    for (std::size_t i = points.size() / 2; i < points.size(); ++i) {
        // 1.96 standard errors each way cover 95% of a normal distribution.
        const double half = 1.96 * points[i].StandardError();
        y0 = std::min(y0, points[i].Rtp() - half);
        y1 = std::max(y1, points[i].Rtp() + half);
    }
    // The range is still inverted only when there is neither an exact return nor a point.
    if (y0 > y1) y0 = 0, y1 = 1;
    // Bounds of 0.93 and 0.97 get a pad of 0.01 and become 0.92 to 0.98. The floor of 0.005 keeps
    // the range from collapsing when both bounds are equal, which would break Y and TickStep.
    const double pad = std::max((y1 - y0) * 0.25, 0.005);
    y0 = std::max(0.0, y0 - pad);
    y1 += pad;

    const double plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
    // With an axis from 3 to 6, 10,000 spins lands a third of the way along the 850 wide plot, at
    // about 363.
    auto X = [&](double spins) { return kLeft + (std::log10(spins) - x0) / (x1 - x0) * plotW; };
    // Clamped to the plot, so the early wide band needs no clipping, which
    // not every SVG viewer does.
    auto Y = [&](double rtp) { return std::clamp(kTop + (1.0 - (rtp - y0) / (y1 - y0)) * plotH, kTop, kTop + plotH); };

    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\" "
        "font-family=\"DejaVu Sans, sans-serif\" font-size=\"13\">\n"
        "<rect width=\"{0}\" height=\"{1}\" fill=\"#ffffff\"/>\n"
        "<text x=\"{2}\" y=\"30\" font-size=\"17\" font-weight=\"bold\">{3}</text>\n",
        kWidth, kHeight, kLeft, Escape(title));

    // Grid: decades of spins, round steps of return.
    for (int d = static_cast<int>(x0); d <= static_cast<int>(x1); ++d) {
        const double x = X(std::pow(10.0, d));
        svg += fmt::format(
            "<line x1=\"{0:.1f}\" y1=\"{1}\" x2=\"{0:.1f}\" y2=\"{2}\" stroke=\"#e2e2e2\"/>\n"
            "<text x=\"{0:.1f}\" y=\"{3}\" text-anchor=\"middle\">{4}</text>\n",
            x, kTop, kTop + plotH, kTop + plotH + 20, SpinsText(std::pow(10.0, d)));
    }
    const double step = TickStep(y1 - y0, 6);
    // Starts at the first multiple of the step inside the range. The small tolerance keeps a top
    // tick that repeated addition has pushed slightly past y1.
    for (double v = std::ceil(y0 / step) * step; v <= y1 + 1e-12; v += step) {
        const double y = Y(v);
        svg += fmt::format(
            "<line x1=\"{0}\" y1=\"{1:.1f}\" x2=\"{2}\" y2=\"{1:.1f}\" stroke=\"#e2e2e2\"/>\n"
            "<text x=\"{3}\" y=\"{4:.1f}\" text-anchor=\"end\">{5:g}%</text>\n",
            kLeft, y, kLeft + plotW, kLeft - 8, y + 4, std::round(v * 1e6) / 1e4);
    }
    svg += fmt::format("<text x=\"{}\" y=\"{}\" text-anchor=\"middle\">spins played</text>\n", kLeft + plotW / 2,
                       kHeight - 15);
    svg +=
        fmt::format("<text transform=\"translate(20 {}) rotate(-90)\" text-anchor=\"middle\">return to player</text>\n",
                    kTop + plotH / 2);

    if (!points.empty()) {
        // The outline runs along the upper edge from left to right, then back along the lower
        // edge, so the polygon closes without crossing itself.
        std::string band = "<polygon fill=\"#8fb8e8\" fill-opacity=\"0.45\" stroke=\"none\" points=\"";
        for (const auto& p : points)
            band += fmt::format("{:.1f},{:.1f} ", X(double(p.spins)), Y(p.Rtp() + 1.96 * p.StandardError()));
        for (auto it = points.rbegin(); it != points.rend(); ++it)
            band += fmt::format("{:.1f},{:.1f} ", X(double(it->spins)), Y(it->Rtp() - 1.96 * it->StandardError()));
        svg += band + "\"/>\n";
    }
    if (exact)
        svg += fmt::format(
            "<line x1=\"{0}\" y1=\"{2:.1f}\" x2=\"{1}\" y2=\"{2:.1f}\" stroke=\"#c0392b\" "
            "stroke-width=\"2\" stroke-dasharray=\"8 5\"/>\n",
            kLeft, kLeft + plotW, Y(*exact));
    std::string line = "<polyline fill=\"none\" stroke=\"#1f4e8c\" stroke-width=\"1.8\" points=\"";
    for (const auto& p : points) line += fmt::format("{:.1f},{:.1f} ", X(double(p.spins)), Y(p.Rtp()));
    svg += line + "\"/>\n";
    svg += fmt::format("<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" fill=\"none\" stroke=\"#555555\"/>\n", kLeft,
                       kTop, plotW, plotH);

    // Legend.
    const double lx = kLeft + plotW - 250, ly = kTop + 12;
    // The box is taller when the exact return adds a third row.
    svg += fmt::format(
        "<rect x=\"{}\" y=\"{}\" width=\"240\" height=\"{}\" fill=\"#ffffff\" fill-opacity=\"0.9\" "
        "stroke=\"#cccccc\"/>\n",
        lx, ly, exact ? 70 : 50);
    svg += fmt::format(
        "<line x1=\"{0}\" y1=\"{1}\" x2=\"{2}\" y2=\"{1}\" stroke=\"#1f4e8c\" stroke-width=\"2\"/>"
        "<text x=\"{3}\" y=\"{4}\">running RTP</text>\n",
        lx + 10, ly + 17, lx + 40, lx + 50, ly + 21);
    svg += fmt::format(
        "<rect x=\"{}\" y=\"{}\" width=\"30\" height=\"12\" fill=\"#8fb8e8\" fill-opacity=\"0.45\"/>"
        "<text x=\"{}\" y=\"{}\">95% band</text>\n",
        lx + 10, ly + 31, lx + 50, ly + 41);
    if (exact)
        svg += fmt::format(
            "<line x1=\"{0}\" y1=\"{1}\" x2=\"{2}\" y2=\"{1}\" stroke=\"#c0392b\" stroke-width=\"2\" "
            "stroke-dasharray=\"8 5\"/><text x=\"{3}\" y=\"{4}\">exact {5:.4f}%</text>\n",
            lx + 10, ly + 57, lx + 40, lx + 50, ly + 61, *exact * 100.0);
    svg += "</svg>\n";
    return svg;
}

}  // namespace RavvelFramework::Tools
