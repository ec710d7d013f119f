-- The frame benchmarks of RenderBench drawn with LÖVE, for comparison: an
-- empty frame and N sprites of 64 x 64 px moving back and forth, into a
-- 1280 x 720 canvas, each frame waited for with glFinish. Prints one line
-- per case: the count, then the lowest mean over the repetitions of CPU and
-- wall time per frame in microseconds.
--
-- Environment: VL_PEER_COUNTS ("0 1000 20000"; 0 is the empty frame),
-- VL_PEER_REPS (5), VL_PEER_MIN_TIME (seconds per repetition, 0.5),
-- VL_PEER_DEPTH_STENCIL=1 (the canvas gets a depth-stencil buffer, which
-- love.graphics.clear clears with the colour, as Vorlane's surface has),
-- VL_PEER_SHOT (a name: the last frame of each case is saved as NAME-COUNT.png
-- in LÖVE's save directory, to check what was drawn).
local ffi = require("ffi")
ffi.cdef [[
void glFinish(void);
typedef struct { long tv_sec; long tv_nsec; } vl_timespec;
int clock_gettime(int clock, vl_timespec* ts);
]]
-- The process already holds libGL; this only finds its glFinish.
local gl = ffi.load("libGL.so.1")
local CLOCK_THREAD_CPUTIME_ID = 3
local ts = ffi.new("vl_timespec")

local function threadCpuSeconds()
    ffi.C.clock_gettime(CLOCK_THREAD_CPUTIME_ID, ts)
    return tonumber(ts.tv_sec) + tonumber(ts.tv_nsec) * 1e-9
end

-- The same pixels as the Vorlane case: one colour, the first four columns clear.
local function makeImage()
    local data = love.image.newImageData(64, 64)
    data:mapPixel(function(x, y)
        return 90 / 255, 160 / 255, 250 / 255, x < 4 and 0 or 1
    end)
    local image = love.graphics.newImage(data)
    image:setFilter("linear", "linear")
    return image
end

local function runCase(count, reps, minTime)
    local canvas = love.graphics.newCanvas(1280, 720) -- no depth or stencil buffer
    local image = makeImage()
    local target = canvas
    if os.getenv("VL_PEER_DEPTH_STENCIL") == "1" then target = { canvas, depthstencil = true } end
    local x0, y0 = {}, {}
    for i = 0, count - 1 do
        x0[i] = 32 + (i * 37) % 1216
        y0[i] = 32 + (i * 53) % 656
    end
    local frame = 0
    local draw = love.graphics.draw

    -- A move by (40, 20) over one second and back over the next, in steps of 1/60 s.
    local function drawFrame()
        frame = frame + 1
        local t = frame / 60
        local phase = t % 2
        local k = phase < 1 and phase or 2 - phase
        local dx, dy = 40 * k, 20 * k
        love.graphics.setCanvas(target)
        love.graphics.clear(0, 0, 0, 1)
        for i = 0, count - 1 do
            draw(image, x0[i] + dx, y0[i] + dy, 0, 1, 1, 32, 32)
        end
        love.graphics.setCanvas()
        gl.glFinish() -- count the rasterising, not only the queueing
    end

    for _ = 1, 3 do drawFrame() end
    local bestCpu, bestWall = math.huge, math.huge
    for _ = 1, reps do
        local cpu0 = threadCpuSeconds()
        local wall0 = love.timer.getTime()
        local n = 0
        repeat
            drawFrame()
            n = n + 1
        until love.timer.getTime() - wall0 >= minTime
        local cpu = (threadCpuSeconds() - cpu0) / n * 1e6
        local wall = (love.timer.getTime() - wall0) / n * 1e6
        if cpu < bestCpu then bestCpu, bestWall = cpu, wall end
    end
    local shot = os.getenv("VL_PEER_SHOT")
    if shot then canvas:newImageData():encode("png", shot .. "-" .. count .. ".png") end
    canvas:release()
    image:release()
    return bestCpu, bestWall
end

function love.run()
    local counts = {}
    for c in (os.getenv("VL_PEER_COUNTS") or "0 1000 20000"):gmatch("%d+") do
        counts[#counts + 1] = tonumber(c)
    end
    local reps = tonumber(os.getenv("VL_PEER_REPS") or "5")
    local minTime = tonumber(os.getenv("VL_PEER_MIN_TIME") or "0.5")
    local name, version, vendor, device = love.graphics.getRendererInfo()
    io.stderr:write(string.format("LÖVE %s on %s %s (%s)\n", love.getVersion and table.concat({love.getVersion()}, ".", 1, 3) or "?", name, version, device))
    for _, count in ipairs(counts) do
        local cpu, wall = runCase(count, reps, minTime)
        io.write(string.format("%d %.1f %.1f\n", count, cpu, wall))
        io.flush()
    end
    return function() return 0 end
end
