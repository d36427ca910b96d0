-- The visits of 19 December 2026 in the order they came, with the room each was last in.
select pd.noregistrasi, pd.tglregistrasi, ps.nocm, ps.namapasien, ru.namaruangan
from pasiendaftar_t pd
join pasien_m ps on ps.id = pd.nocmfk
left join ruangan_m ru on ru.id = pd.objectruanganlastfk
where pd.tglregistrasi >= '2026-12-19' and pd.tglregistrasi < '2026-12-20'
order by pd.tglregistrasi
