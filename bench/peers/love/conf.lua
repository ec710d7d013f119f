-- A small window only to get a GL context; the frames are drawn into a
-- 1280 x 720 canvas. No vsync, so nothing waits for the display.
function love.conf(t)
    t.identity = "vl_peer_love"
    t.window.title = "vl_peer_love"
    t.window.width = 64
    t.window.height = 64
    t.window.vsync = 0
    t.modules.audio = false
    t.modules.sound = false
    t.modules.joystick = false
    t.modules.physics = false
    t.modules.touch = false
    t.modules.video = false
end
