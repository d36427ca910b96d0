-- The lines of the demo registration's paid statement, with the patient and the visit.
-- param: 31001
select pd.noregistrasi, p.nocm, p.namapasien, s.totaldiscount, s.totalharusdibayar, v.tglregistrasi,
       g.reportdisplay as jk, r2.namaruangan as ruanganperiksa, r1.namaruangan as ruangakhir,
       k.kelompokpasien, pr.namaproduk, l.jumlah, coalesce(l.hargasatuan, l.hargajual) as hargasatuan,
       coalesce(l.hargadiscount, 0) as diskon, coalesce(l.jasa, 0) as jasa,
       (l.hargasatuan - coalesce(l.hargadiscount, 0)) * l.jumlah + coalesce(l.jasa, 0) as total,
       c.namakelas, o.asalrujukan, l.tglpelayanan, '-' as namapenjamin, null as namakamar,
       (select min(alamatlengkap) from alamat_m where id = (select min(id) from alamat_m where nocmfk = p.id)) as alamatlengkap,
       d.namalengkap as dpjp, j.detailjenisproduk
from pelayananpasien_t l, antrianpasiendiperiksa_t v, pasiendaftar_t pd, pasien_m p, strukpelayanan_t s,
     jeniskelamin_m g, ruangan_m r1, ruangan_m r2, kelompokpasien_m k, produk_m pr, kelas_m c, asalrujukan_m o,
     pegawai_m d, detailjenisproduk_m j
where l.strukfk = ? and v.norec = l.noregistrasifk and pd.norec = v.noregistrasifk and p.id = pd.nocmfk
  and s.norec = l.strukfk and g.id = p.objectjeniskelaminfk and r1.id = pd.objectruanganlastfk
  and r2.id = v.objectruanganfk and k.id = pd.objectkelompokpasienlastfk and pr.id = l.produkfk and pr.id <> 402611
  and c.id = v.objectkelasfk and o.id = v.objectasalrujukanfk and d.id = pd.objectpegawaifk
  and j.id = pr.objectdetailjenisprodukfk
order by l.tglpelayanan
