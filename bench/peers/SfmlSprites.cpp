// The frame benchmarks of RenderBench drawn with SFML, for comparison: an
// empty frame and N sprites of 64 x 64 px moving back and forth, into a
// 1280 x 720 render texture, each frame waited for with glFinish. Prints one
// line per case: the lowest mean over the repetitions, CPU and wall time per
// frame in microseconds.
//
//   vl_peer_sfml [--reps N] [--min-time SECONDS] [--batched] [--depth-stencil] [--shot PNG] [COUNT...]
//
// COUNT 0 is the empty frame. --batched draws all sprites as one vertex
// array (one draw call) instead of one sf::Sprite draw each. --depth-stencil
// gives the target a 24/8 depth-stencil buffer and clears it with the colour
// every frame, as Vorlane's surface has and does. --shot saves
// the last frame of each case (PNG-COUNT.png) to check what was drawn.
#include <SFML/Graphics.hpp>
#include <SFML/OpenGL.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr unsigned kWidth = 1280;
constexpr unsigned kHeight = 720;

double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The same pixels as the Vorlane case: one colour, the first four columns clear.
sf::Texture makeTexture() {
    std::vector<sf::Uint8> pixels(64u * 64u * 4u);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = 90;
        pixels[i + 1] = 160;
        pixels[i + 2] = 250;
        pixels[i + 3] = (i / 4) % 64 < 4 ? 0 : 255;
    }
    sf::Image image;
    image.create(64, 64, pixels.data());
    sf::Texture texture;
    texture.loadFromImage(image);
    texture.setSmooth(true);  // linear filtering, as Vorlane samples
    return texture;
}

// Where sprite i is after `frames` steps of 1/60 s: a move by (40, 20) over
// one second and back over the next, from the Vorlane case's start.
sf::Vector2f positionOf(int i, long frames) {
    const float x0 = 32.f + static_cast<float>((i * 37) % 1216);
    const float y0 = 32.f + static_cast<float>((i * 53) % 656);
    const double t = static_cast<double>(frames) / 60.0;
    const double phase = t - 2.0 * static_cast<double>(static_cast<long>(t / 2.0));
    const float k = static_cast<float>(phase < 1.0 ? phase : 2.0 - phase);
    return {x0 + 40.f * k, y0 + 20.f * k};
}

struct Result {
    double cpuUs;
    double wallUs;
};

Result runCase(int count, bool batched, bool depthStencil, int reps, double minTime, const std::string& shot) {
    sf::RenderTexture target;
    if (depthStencil) {
        target.create(kWidth, kHeight, sf::ContextSettings(24, 8));
    } else {
        target.create(kWidth, kHeight);  // no depth or stencil buffer
    }
    const sf::Texture texture = makeTexture();
    std::vector<sf::Sprite> sprites(static_cast<std::size_t>(count), sf::Sprite(texture));
    for (auto& s : sprites) s.setOrigin(32.f, 32.f);
    sf::VertexArray quads(sf::Triangles, static_cast<std::size_t>(count) * 6u);
    long frame = 0;

    const auto drawFrame = [&] {
        ++frame;
        target.clear(sf::Color::Black);
        if (depthStencil) glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        if (batched) {
            for (int i = 0; i < count; ++i) {
                const sf::Vector2f p = positionOf(i, frame);
                const sf::Vector2f corner[4] = {{p.x - 32.f, p.y - 32.f},
                                                {p.x + 32.f, p.y - 32.f},
                                                {p.x + 32.f, p.y + 32.f},
                                                {p.x - 32.f, p.y + 32.f}};
                const sf::Vector2f uv[4] = {{0.f, 0.f}, {64.f, 0.f}, {64.f, 64.f}, {0.f, 64.f}};
                constexpr int order[6] = {0, 1, 2, 0, 2, 3};
                for (int v = 0; v < 6; ++v) {
                    sf::Vertex& vertex = quads[static_cast<std::size_t>(i) * 6u + static_cast<std::size_t>(v)];
                    vertex.position = corner[order[v]];
                    vertex.texCoords = uv[order[v]];
                    vertex.color = sf::Color::White;
                }
            }
            if (count > 0) target.draw(quads, sf::RenderStates(&texture));
        } else {
            for (int i = 0; i < count; ++i) {
                sprites[static_cast<std::size_t>(i)].setPosition(positionOf(i, frame));
                target.draw(sprites[static_cast<std::size_t>(i)]);
            }
        }
        target.display();
        glFinish();  // count the rasterising, not only the queueing
    };

    for (int i = 0; i < 3; ++i) drawFrame();
    Result best{1e30, 1e30};
    for (int r = 0; r < reps; ++r) {
        const double cpu0 = threadCpuSeconds();
        const double wall0 = wallSeconds();
        long n = 0;
        do {
            drawFrame();
            ++n;
        } while (wallSeconds() - wall0 < minTime);
        const double cpu = (threadCpuSeconds() - cpu0) / static_cast<double>(n) * 1e6;
        const double wall = (wallSeconds() - wall0) / static_cast<double>(n) * 1e6;
        if (cpu < best.cpuUs) best = {cpu, wall};
    }
    if (!shot.empty()) target.getTexture().copyToImage().saveToFile(shot + "-" + std::to_string(count) + ".png");
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    int reps = 5;
    double minTime = 0.5;
    bool batched = false;
    bool depthStencil = false;
    std::string shot;
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--reps" && i + 1 < argc) {
            reps = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--min-time" && i + 1 < argc) {
            minTime = std::atof(argv[++i]);
        } else if (arg == "--shot" && i + 1 < argc) {
            shot = argv[++i];
        } else if (arg == "--depth-stencil") {
            depthStencil = true;
        } else if (arg == "--batched") {
            batched = true;
        } else {
            counts.push_back(std::atoi(arg.c_str()));
        }
    }
    if (counts.empty()) counts = {0, 1000, 20000};
    for (const int count : counts) {
        const Result r = runCase(count, batched, depthStencil, reps, minTime, shot);
        std::printf("%d %.1f %.1f\n", count, r.cpuUs, r.wallUs);
    }
    return 0;
}
